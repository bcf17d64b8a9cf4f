// Host memory a message handler needs for one call: a buffer of count
// elements that frees itself when the handler leaves its scope, on every
// path. No exceptions: a failed allocation leaves the buffer empty, and the
// handler tests it before use. And the byte-list reader that fills one from
// a message's atoms.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host_api.h"

template <class T> class devobj_buffer {
public:
    // Asks the host for count elements (a request of no bytes included, as
    // the host answers it). Empty when the host refuses or the size does not
    // fit a pointer-wide count of bytes.
    explicit devobj_buffer(std::size_t count)
        : data_(count > SIZE_MAX / sizeof(T)
                    ? nullptr
                    : static_cast<T*>(sysmem_newptr(static_cast<t_ptr_size>(count * sizeof(T))))) {}
    // No buffer at all, for a request that has nothing to hold.
    devobj_buffer() = default;
    ~devobj_buffer() {
        if (data_)
            sysmem_freeptr(data_);
    }
    devobj_buffer(const devobj_buffer&) = delete;
    devobj_buffer& operator=(const devobj_buffer&) = delete;
    // Handed on, as from the function that filled it: the source keeps none.
    devobj_buffer(devobj_buffer&& from) : data_(from.data_) { from.data_ = nullptr; }
    devobj_buffer& operator=(devobj_buffer&&) = delete;

    T* get() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }
    T& operator[](std::size_t i) const { return data_[i]; }

private:
    T* data_ = nullptr;
};

// A message's byte list in host memory: one byte per atom, the low 8 bits of
// what atom_getlong gives for it, whatever the atom's type. Empty when the
// buffer cannot be allocated.
devobj_buffer<uint8_t> devobj_byte_list(long argc, const t_atom* argv);
