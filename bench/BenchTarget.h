#pragma once

#include <QObject>

// The host object of the property benchmark: one published integer property with a setter.
class BenchTarget : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Value READ value WRITE setValue)

public:
    int value() const { return m_value; }
    void setValue(int value) { m_value = value; }

private:
    int m_value = 0;
};
