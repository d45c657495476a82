#pragma once
// Gives back the one reference a field holds on a device object and clears
// the field; nothing for a null field.

namespace Engine {

template <class T>
void ReleaseAndClear(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

}  // namespace Engine
