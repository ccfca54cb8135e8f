#pragma once
#include <concepts>
#include <type_traits>

// The default-value contract of every stored record: a record type has a parameterless
// constructor and SetDefault() gives its default value. The save-file store builds a default
// record by constructing a T and calling SetDefault() on it.
template <class T>
class IStructable {
public:
    virtual ~IStructable() = default;
    virtual T SetDefault() = 0;

protected:
    IStructable() = default;
    IStructable(const IStructable&) = default;
    IStructable& operator=(const IStructable&) = default;
};

// A record the store and the holders accept.
template <class T>
concept StructableRecord = std::is_base_of_v<IStructable<T>, T> && std::default_initializable<T> &&
                           std::copy_constructible<T>;

// A record held as a shared object ("class record"): its holder hands out the object itself, so
// changes made through what Data() returns change the holder's record. A record type says so with
// `static constexpr bool IsClassRecord = true;`; every other record is a value record, copied.
template <class T>
inline constexpr bool kIsClassRecord = requires { requires T::IsClassRecord; };

// The default value of a record type.
template <StructableRecord T>
T DefaultRecord() {
    T record{};
    return record.SetDefault();
}
