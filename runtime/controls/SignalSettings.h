/*
 * Holds the configurable range of a gear dial as Qt properties: a digital step range, the value
 * range it maps to, two names and a unit. Every setter stores its value and emits changed(), even
 * when the value is unchanged, so listeners recompute after any write. The field initializers
 * match the Default.* class info entries, so a newly built object already has the declared
 * defaults.
 */
#pragma once

#include <QObject>
#include <QString>

namespace quenvaris::runtime {

// The range of a gear dial: values from ValueFrom to ValueTo in DigitalTo - DigitalFrom steps,
// and the names and unit it shows ("SignalSettings.ValueTo = 50.000000000000000000").
class TSignalSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int DigitalFrom READ DigitalFrom WRITE setDigitalFrom)
    Q_CLASSINFO("Default.DigitalFrom", "0")
    Q_PROPERTY(int DigitalTo READ DigitalTo WRITE setDigitalTo)
    Q_CLASSINFO("Default.DigitalTo", "1000")
    Q_PROPERTY(double ValueFrom READ ValueFrom WRITE setValueFrom)
    Q_CLASSINFO("Default.ValueFrom", "0")
    Q_PROPERTY(double ValueTo READ ValueTo WRITE setValueTo)
    Q_CLASSINFO("Default.ValueTo", "100")
    Q_PROPERTY(QString Name1 READ Name1 WRITE setName1)
    Q_PROPERTY(QString Name2 READ Name2 WRITE setName2)
    Q_PROPERTY(QString ValueUnit READ ValueUnit WRITE setValueUnit)

public:
    explicit TSignalSettings(QObject *parent = nullptr)
        : QObject(parent)
    {}

    int DigitalFrom() const { return m_digitalFrom; }
    // Neither digital setter orders the ends, so DigitalFrom may exceed DigitalTo; steps() uses
    // qAbs, so 1000 to 0 also gives 1000 steps.
    void setDigitalFrom(int value) { m_digitalFrom = value; emit changed(); }
    int DigitalTo() const { return m_digitalTo; }
    void setDigitalTo(int value) { m_digitalTo = value; emit changed(); }
    double ValueFrom() const { return m_valueFrom; }
    // No setter checks the value range, so ValueFrom above ValueTo is kept as given.
    void setValueFrom(double value) { m_valueFrom = value; emit changed(); }
    double ValueTo() const { return m_valueTo; }
    void setValueTo(double value) { m_valueTo = value; emit changed(); }
    QString Name1() const { return m_name1; }
    void setName1(const QString &value) { m_name1 = value; emit changed(); }
    QString Name2() const { return m_name2; }
    void setName2(const QString &value) { m_name2 = value; emit changed(); }
    QString ValueUnit() const { return m_unit; }
    void setValueUnit(const QString &value) { m_unit = value; emit changed(); }

    // At least one step, whichever way round the digital range is given.
    int steps() const { return qMax(1, qAbs(m_digitalTo - m_digitalFrom)); }

signals:
    // Emitted by every setter with no argument, so a listener cannot tell which property changed.
    void changed();

private:
    // With these defaults steps() gives 1000; equal digital ends still give one step, never zero.
    int m_digitalFrom = 0;
    int m_digitalTo = 1000;
    double m_valueFrom = 0;
    double m_valueTo = 100;
    QString m_name1;
    QString m_name2;
    QString m_unit;
};

} // namespace quenvaris::runtime
