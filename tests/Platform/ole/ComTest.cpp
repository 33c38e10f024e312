/*
 * Exercises COM object creation and per-thread initialisation against class factories registered
 * in this process. The fixture registers two factories, one that makes counted objects and one
 * that throws, and CoCreateInstance is then driven through them with varying class, context,
 * interface and initialisation state. Each object raises a shared live count while it exists, and
 * the fixture expects that count to be back at zero once a test ends, which exposes leaked
 * references. Successful CoInitializeEx calls have to be balanced by CoUninitialize, because tests
 * running later on the same thread would inherit the state.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <ostream>
#include <thread>

#include "windows.h"
#include "ole/ClassRegistry.h"
#include "support/CaseName.h"

namespace {

const CLSID CLSID_TestCounter = {0x5E1F0C42, 0x77A1, 0x4B3D, {0x9C, 0x11, 0x20, 0x3A, 0x4F, 0x6B, 0x80, 0x01}};
const CLSID CLSID_TestThrowing = {0x5E1F0C42, 0x77A1, 0x4B3D, {0x9C, 0x11, 0x20, 0x3A, 0x4F, 0x6B, 0x80, 0x02}};
const CLSID CLSID_Unregistered = {0x5E1F0C42, 0x77A1, 0x4B3D, {0x9C, 0x11, 0x20, 0x3A, 0x4F, 0x6B, 0x80, 0x03}};
const IID IID_TestOther = {0x5E1F0C42, 0x77A1, 0x4B3D, {0x9C, 0x11, 0x20, 0x3A, 0x4F, 0x6B, 0x80, 0x04}};

// Counts the Counter objects now alive, across all tests in this file.
std::atomic<int> liveObjects{0};

// A minimal COM object that offers IUnknown only. It starts with one reference owned by its
// creator and deletes itself when the last one is released, so it must live on the heap. The
// reference count is a plain integer, so one object must not be shared between threads.
class Counter final : public IUnknown {
public:
    Counter() { ++liveObjects; }
    ~Counter() { --liveObjects; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!IsEqualIID(iid, IID_IUnknown)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The result is kept in a local because the member is gone after `delete this`.
        const ULONG left = --references_;
        if (!left)
            delete this;
        return left;
    }

private:
    ULONG references_ = 1;
};

// Construction gives one reference and a successful QueryInterface a second; releasing the first
// leaves the caller as sole owner. If the interface is refused, that same Release drops the count
// from 1 to 0 and frees the object.
HRESULT CreateCounter(REFIID iid, void** object)
{
    auto* counter = new Counter();
    const HRESULT result = counter->QueryInterface(iid, object);
    counter->Release();
    return result;
}

class ComClasses : public ::testing::Test {
protected:
    void SetUp() override
    {
        nimbrel::ole::RegisterClassFactory(CLSID_TestCounter, CreateCounter);
        // The exception must not leave CoCreateInstance; the FactoryThrows case expects it to
        // arrive as E_OUTOFMEMORY.
        nimbrel::ole::RegisterClassFactory(CLSID_TestThrowing, [](REFIID, void**) -> HRESULT { throw std::bad_alloc(); });
    }
    void TearDown() override
    {
        nimbrel::ole::UnregisterClassFactory(CLSID_TestCounter);
        nimbrel::ole::UnregisterClassFactory(CLSID_TestThrowing);
        EXPECT_EQ(liveObjects.load(), 0);
    }
};

// One CoCreateInstance call and its expected result. `outer` asks for aggregation, and
// `initialise` says whether COM is started on the thread first.
struct CreateCase {
    const char* name;
    bool initialise;
    const CLSID* clsid;
    bool outer;
    DWORD context;
    const IID* iid;
    HRESULT result;

    friend void PrintTo(const CreateCase& c, std::ostream* out) { *out << c.name; }
};

class ComCreate : public ComClasses, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(ComCreate, ResultAndObject)
{
    const CreateCase& c = GetParam();
    if (c.initialise) {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    }
    Counter* outer = c.outer ? new Counter() : nullptr;
    // A non-null start value, so the null check after a failure proves that the call itself
    // cleared the pointer.
    void* object = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(CoCreateInstance(*c.clsid, outer, c.context, *c.iid, &object), c.result);
    if (SUCCEEDED(c.result)) {
        ASSERT_NE(object, nullptr);
        // The successful cases pass no outer object, so the one created is the only one alive, and
        // its Release must return 0.
        EXPECT_EQ(liveObjects.load(), 1);
        EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u);
    } else {
        EXPECT_EQ(object, nullptr);
    }
    if (outer)
        outer->Release();
    if (c.initialise)
        CoUninitialize();
}

INSTANTIATE_TEST_SUITE_P(Com, ComCreate,
    ::testing::Values(CreateCase{"Registered", true, &CLSID_TestCounter, false, CLSCTX_INPROC_SERVER, &IID_IUnknown, S_OK},
        CreateCase{"AnyContextWithInprocServer", true, &CLSID_TestCounter, false, CLSCTX_ALL, &IID_IUnknown, S_OK},
        CreateCase{"NotInitialised", false, &CLSID_TestCounter, false, CLSCTX_INPROC_SERVER, &IID_IUnknown, CO_E_NOTINITIALIZED},
        CreateCase{"UnknownClass", true, &CLSID_Unregistered, false, CLSCTX_INPROC_SERVER, &IID_IUnknown, REGDB_E_CLASSNOTREG},
        CreateCase{"LocalServerOnly", true, &CLSID_TestCounter, false, CLSCTX_LOCAL_SERVER, &IID_IUnknown, REGDB_E_CLASSNOTREG},
        CreateCase{"InterfaceNotThere", true, &CLSID_TestCounter, false, CLSCTX_INPROC_SERVER, &IID_TestOther, E_NOINTERFACE},
        CreateCase{"Aggregation", true, &CLSID_TestCounter, true, CLSCTX_INPROC_SERVER, &IID_IUnknown, CLASS_E_NOAGGREGATION},
        CreateCase{"FactoryThrows", true, &CLSID_TestThrowing, false, CLSCTX_INPROC_SERVER, &IID_IUnknown, E_OUTOFMEMORY}),
    nimbrel::test::NameOfCase());

TEST(ComApartment, InitialisationIsCountedPerThread)
{
    EXPECT_EQ(CoInitializeEx(reinterpret_cast<void*>(0x1), COINIT_MULTITHREADED), E_INVALIDARG);
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    // A repeated call with the same model returns S_FALSE but still counts, so two CoUninitialize
    // calls are needed below. The extra flag does not change the model.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED | COINIT_DISABLE_OLE1DDE), S_FALSE);
    // The other model is refused and takes no count.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);

    // Another thread has not initialised COM just because this one has.
    HRESULT otherThread = S_OK;
    std::thread([&otherThread] {
        void* object = nullptr;
        otherThread = CoCreateInstance(CLSID_Unregistered, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object);
    }).join();
    EXPECT_EQ(otherThread, CO_E_NOTINITIALIZED);

    void* object = nullptr;
    CoUninitialize();
    // One of the two counts is left. The class is unknown, so REGDB_E_CLASSNOTREG shows that the
    // call got past the initialisation check; after the next CoUninitialize it no longer does.
    EXPECT_EQ(CoCreateInstance(CLSID_Unregistered, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
    CoUninitialize();
    EXPECT_EQ(CoCreateInstance(CLSID_Unregistered, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), CO_E_NOTINITIALIZED);
    // An extra CoUninitialize does no harm, and the model may change now.
    CoUninitialize();
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    CoUninitialize();
}

TEST_F(ComClasses, LaterRegistrationReplacesAndUnregisterRemoves)
{
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    void* object = nullptr;
    // Replaces the factory set by the fixture. The distinct error code E_ACCESSDENIED proves that
    // this one was called.
    nimbrel::ole::RegisterClassFactory(CLSID_TestCounter, [](REFIID, void** out) {
        *out = nullptr;
        return E_ACCESSDENIED;
    });
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), E_ACCESSDENIED);
    nimbrel::ole::UnregisterClassFactory(CLSID_TestCounter);
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
    // The class is no longer registered here, so a null result pointer is reported ahead of the
    // missing class.
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);
    CoUninitialize();
}

}  // namespace
