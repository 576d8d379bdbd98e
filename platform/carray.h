// A growable array of values with the small set of operations the model lists use.
// Elements are held by value; copies are member by member.
#pragma once

#include <cstddef>
#include <vector>

template <typename TYPE> class CArray {
public:
    CArray() = default;

    int GetSize() const { return static_cast<int>(items.size()); }
    bool IsEmpty() const { return items.empty(); }

    // Reading past the end is a caller error; the drawing code checks sizes first.
    const TYPE& operator[](int i) const { return items[static_cast<std::size_t>(i)]; }
    TYPE& operator[](int i) { return items[static_cast<std::size_t>(i)]; }

    void SetAt(int i, const TYPE& value) { items[static_cast<std::size_t>(i)] = value; }

    // Grows the array to i + 1 elements first when needed; new elements are value-initialised.
    void SetAtGrow(int i, const TYPE& value) {
        if (i >= GetSize()) {
            items.resize(static_cast<std::size_t>(i) + 1);
        }
        SetAt(i, value);
    }

    int Add(const TYPE& value) {
        items.push_back(value);
        return GetSize() - 1;
    }

    // Puts the value before element i (at the end for i == GetSize()); removes element i.
    void InsertAt(int i, const TYPE& value) {
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(i), value);
    }
    void RemoveAt(int i) { items.erase(items.begin() + static_cast<std::ptrdiff_t>(i)); }

    void SetSize(int n) { items.resize(n > 0 ? static_cast<std::size_t>(n) : 0); }
    void RemoveAll() { items.clear(); }
    void Copy(const CArray& other) {
        if (&other != this) {
            items = other.items;
        }
    }

    const TYPE* GetData() const { return items.data(); }
    bool operator==(const CArray& other) const = default;

private:
    std::vector<TYPE> items;
};
