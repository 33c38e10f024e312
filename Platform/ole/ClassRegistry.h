// The classes that CoCreateInstance can create. Platform areas that provide
// COM classes (the contacts application, for one) register a factory for
// each class when the platform starts.
#pragma once

#include <functional>

#include "windef.h"
#include "winerror.h"

namespace nimbrel::ole {

// Creates a new object of the class and stores the interface asked for in
// *object with its reference taken; returns its HRESULT (E_NOINTERFACE for
// an interface the class does not have, E_OUTOFMEMORY, ...).
using ClassFactory = std::function<HRESULT(REFIID iid, void** object)>;

// Makes a class creatable; a second registration of the same class replaces
// the first.
void RegisterClassFactory(const CLSID& clsid, ClassFactory factory);
void UnregisterClassFactory(const CLSID& clsid);

// The class's factory, or an empty one for a class nobody registered.
ClassFactory FindClassFactory(const CLSID& clsid);

}  // namespace nimbrel::ole
