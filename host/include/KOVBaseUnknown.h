#pragma once
// Basalt: the reference-counted base object of every host object.
//
// A new object holds one reference for its creator. Release() destroys the
// object through its virtual destructor when the count reaches zero; memory
// comes from the class allocator below. Every live object is counted, so a
// caller can check that an operation left nothing behind.
#include <cstddef>
#include <cstdint>

#include "KOVMetaClass.h"

// 32 bits, as on the host platform, so that a failure (high bit set) is negative.
typedef int32_t HRESULT;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005L);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002L);

struct KOVGUID {
  uint32_t data1 = 0;
  uint16_t data2 = 0, data3 = 0;
  uint8_t data4[8] = {};
};

class KOVBaseUnknown {
public:
  KOVBaseUnknown();
  KOVBaseUnknown(const KOVBaseUnknown&);
  KOVBaseUnknown& operator=(const KOVBaseUnknown&) { return *this; }

  virtual HRESULT QueryInterface(const KOVGUID& iid, void** object);
  virtual unsigned long AddRef();
  virtual unsigned long Release();
  virtual HRESULT GetTypeInfoCount(unsigned int* count);
  virtual HRESULT GetTypeInfo(unsigned int index, unsigned long locale, void** info);
  virtual HRESULT GetIDsOfNames(const KOVGUID& iid, char** names, unsigned int count, unsigned long locale, long* ids);
  virtual HRESULT Invoke(long id, const KOVGUID& iid, unsigned long locale, unsigned short flags, void* params,
                         void* result, void* exception, unsigned int* argError);
  virtual HRESULT QueryInterface(const char* interfaceName, void** object);
  virtual ~KOVBaseUnknown();
  virtual const KOVMetaClass* GetMetaObject() const { return MetaObject(); }
  virtual bool IsA(const char* className) const;
  virtual bool IsAKindOf(const char* className) const;
  virtual KOVBaseUnknown* GetImpl() { return this; }
  virtual HRESULT SetImpl(KOVBaseUnknown*) { return E_FAIL; }
  virtual bool IsNull() const { return false; }
  virtual bool IsEqual(const KOVBaseUnknown* other) const { return other == this; }
  virtual HRESULT ChangeComponentState(int, int) { return S_OK; }

  static const KOVMetaClass* MetaObject();
  static const char* ClassName() { return "KOVBaseUnknown"; }

  static void* operator new(std::size_t size);
  static void operator delete(void* memory);

  unsigned long GetReferenceCount() const { return refCount_; }

  // Number of host objects alive in the process.
  static long GetLiveObjectCount();

private:
  unsigned long refCount_ = 1;
};
