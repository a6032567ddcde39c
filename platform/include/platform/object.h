// The class library's object root: run-time class information, dynamic creation and serial
// classes that an archive can store and re-create by class name.
//
// A class takes part with a pair of macros, as in the class library:
//
//   class CFoo : public CObject {
//       DECLARE_SERIAL(CFoo)
//   public:
//       void Serialize(CArchive& ar) override;
//   };
//
//   IMPLEMENT_SERIAL(CFoo, CObject, 2)
//
// IMPLEMENT_SERIAL goes in one .cpp file, which also includes platform/archive.h. No semicolon
// follows the DECLARE_ macros (it would be an extra one inside the class).
//
// DECLARE_DYNAMIC/IMPLEMENT_DYNAMIC give run-time class information only; DECLARE_DYNCREATE/
// IMPLEMENT_DYNCREATE add creation through CRuntimeClass::CreateObject; DECLARE_SERIAL/
// IMPLEMENT_SERIAL add a schema number, registration by class name (so that loading finds the
// class from the name stored in an archive) and a typed `ar >> pFoo` that rejects an object of
// another class. Use the macros in the namespace that declares the class; the class name stored
// in archives is the name given to the macro.
#pragma once

#include <string_view>

#include "platform/types.h"

class CArchive;
class CObject;

// Schema number of classes that cannot be stored in an archive.
inline constexpr UINT kNotSerializableSchema = 0xFFFF;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;  // kNotSerializableSchema for classes without IMPLEMENT_SERIAL
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // A new object of this class, or nullptr when the class has no creation function.
    CObject* CreateObject() const;
    // True when this class is pBaseClass or derives from it.
    bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    bool IsSerializable() const { return m_wSchema != kNotSerializableSchema; }

    // The registered serial class of that name, or nullptr. When two loaded libraries register
    // the same name, the one registered first is found.
    static const CRuntimeClass* FromName(std::string_view className);
    // A new object of the registered serial class of that name, or nullptr.
    static CObject* CreateObject(std::string_view className);
};

class CObject {
public:
    static const CRuntimeClass classCObject;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    // Stores or loads the object's record; the base has none.
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* pClass) const;
    bool IsSerializable() const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

namespace ztr {

// Adds a serial class to the table that resolves class names on loading while the object lives
// (one per IMPLEMENT_SERIAL, a static object of the library that implements the class, so that
// unloading the library takes its classes out of the table again).
class SerialClassRegistration {
public:
    explicit SerialClassRegistration(const CRuntimeClass* pClass);
    ~SerialClassRegistration();
    SerialClassRegistration(const SerialClassRegistration&) = delete;
    SerialClassRegistration& operator=(const SerialClassRegistration&) = delete;

private:
    const CRuntimeClass* m_pClass;
};

}  // namespace ztr

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)               \
public:                                           \
    static const CRuntimeClass class##class_name; \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name)  \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define ZTR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew) \
    constinit const CRuntimeClass class_name::class##class_name = {              \
        #class_name, static_cast<int>(sizeof(class_name)), wSchema, pfnNew,      \
        RUNTIME_CLASS(base_class_name)};                                         \
    const CRuntimeClass* class_name::GetRuntimeClass() const {                   \
        return RUNTIME_CLASS(class_name);                                        \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    ZTR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, kNotSerializableSchema, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                            \
    CObject* class_name::CreateObject() {                                           \
        return new class_name;                                                      \
    }                                                                               \
    ZTR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, kNotSerializableSchema, \
                               class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                 \
    static_assert((wSchema) < kNotSerializableSchema,                                          \
                  "a schema is stored as a WORD below 0xFFFF");                                \
    CObject* class_name::CreateObject() {                                                      \
        return new class_name;                                                                 \
    }                                                                                          \
    ZTR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
    static const ::ztr::SerialClassRegistration ztrSerialClass##class_name(                    \
        RUNTIME_CLASS(class_name));                                                            \
    CArchive& operator>>(CArchive& ar, class_name*& pOb) {                                     \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));              \
        return ar;                                                                             \
    }
