#pragma once

// The window's two columns of share fields: each party's current share, found by Calculate, and
// the share the operator wants it to have, which Convert/Save scales to.
enum class ShareColumn { Current, Wanted };
