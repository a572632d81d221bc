#pragma once
// Basalt: class descriptors. Every host class has exactly one KOVMetaClass; an
// exact-class test compares descriptors by address, a kind test walks the chain.
#include <cstring>

class KOVMetaClass {
public:
  KOVMetaClass(const char* className, const KOVMetaClass* parent) : className_(className), parent_(parent) {}
  KOVMetaClass(const KOVMetaClass&) = delete;
  KOVMetaClass& operator=(const KOVMetaClass&) = delete;

  const char* GetClassName() const { return className_; }
  const KOVMetaClass* GetParent() const { return parent_; }
  bool IsAKindOf(const char* className) const {
    for (const KOVMetaClass* m = this; m; m = m->parent_)
      if (std::strcmp(m->className_, className) == 0) return true;
    return false;
  }

private:
  const char* className_;
  const KOVMetaClass* parent_;
};

// Declares the class descriptor of a host class (or of a test's subclass that
// wants an identity of its own).
#define KOV_DECLARE_CLASS(Class)                               \
public:                                                        \
  static const KOVMetaClass* MetaObject();                     \
  static const char* ClassName() { return #Class; }            \
  const KOVMetaClass* GetMetaObject() const override { return Class::MetaObject(); }

#define KOV_IMPLEMENT_CLASS(Class, Base)                       \
  const KOVMetaClass* Class::MetaObject() {                    \
    static const KOVMetaClass meta(#Class, Base::MetaObject()); \
    return &meta;                                              \
  }
