#pragma once

#include <QObject>

#include <utility>

// The body of a property setter: stores value in field and emits the object's
// change signal, unless the field already holds that value. True when it
// changed. setIfChanged(m_busy, busy, this, &SetsController::busyChanged)
template<typename Field, typename Value, typename Object, typename Signal>
bool setIfChanged(Field &field, Value &&value, Object *object, Signal changed)
{
    if (field == value)
        return false;
    field = std::forward<Value>(value);
    emit(object->*changed)();
    return true;
}
