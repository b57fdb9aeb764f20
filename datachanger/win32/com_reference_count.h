#pragma once

#include <windows.h>

// The reference count of a COM object made with new, starting at the one reference its maker
// holds: the object's Release() deletes it with the last reference.
class ComReferenceCount {
  public:
    ULONG add() { return ++count_; }

    template <typename Object>
    ULONG release(Object* object) {
        const ULONG left = --count_;
        if (left == 0) {
            delete object;  // and this count with it: nothing of it is read after
        }
        return left;
    }

  private:
    ULONG count_ = 1;
};
