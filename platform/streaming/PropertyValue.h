#pragma once

#include "FormNode.h"

#include <QMetaProperty>
#include <QObject>

#include <optional>

// Conversion between the value of a plain property (numbers, Booleans, enumerations, sets,
// texts, string lists, binary data, dates) and its stored form. Object-valued properties
// (references, sub-objects, collections) are the binder's.
namespace quenvaris::platform {

// Whether the property's type is one this file converts.
bool isPlainStorable(const QMetaProperty &property);

// The stored form of the property's current value. Throws StreamError (line 0) for a value
// the text form cannot hold, such as an infinite number.
Value storedValue(const QObject *object, const QMetaProperty &property);

// Writes a stored value into the property. Throws StreamError (at value.line) when the value
// does not fit the property's type.
void assignStoredValue(QObject *object, const QMetaProperty &property, const Value &value);

// Days since 1899-12-30 with the time of day as the fraction, read as wall-clock time.
double dateTimeToDays(const QDateTime &dateTime);
QDateTime daysToDateTime(double days);

} // namespace quenvaris::platform
