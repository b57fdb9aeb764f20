#include "accessible_control.h"

#include <commctrl.h>  // after windows.h, which it needs
#include <oleacc.h>
#include <servprov.h>

#include <memory>
#include <new>
#include <utility>

#include "accessible_extension.h"
#include "com_reference_count.h"

namespace {

// Windows knows a subclass by its procedure and this id together, so installing and removing must
// use the same pair.
constexpr UINT_PTR kSubclassId = 0xACC;
constexpr const wchar_t* kAnnotationProperty = L"DataChanger.AccessibleAnnotation";

// The standard accessible object of a control, with the annotation's name, description and
// role in place of its own (and, for the gauge, its value); everything else is passed through.
// Its IServiceProvider hands UI Automation the language of its texts.
class AnnotatedAccessible final : public IAccessible, public IServiceProvider {
  public:
    AnnotatedAccessible(Microsoft::WRL::ComPtr<IAccessible> standard, HWND control,
                        AccessibleAnnotation annotation)
        : standard_(std::move(standard)), control_(control), annotation_(std::move(annotation)) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        if (id == __uuidof(IServiceProvider)) {
            *object = static_cast<IServiceProvider*>(this);
            AddRef();
            return S_OK;
        }
        // Nothing of the standard object's own: one of its interfaces (its marshaller, say) would
        // stand for it, not for this object, and a screen reader would get no names.
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return references_.add(); }
    ULONG STDMETHODCALLTYPE Release() override { return references_.release(this); }

    // IServiceProvider: the object's IAccessibleEx, for UI Automation.
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID id, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (service != __uuidof(IAccessibleEx)) {
            return E_NOINTERFACE;
        }
        try {
            return accessibleExtension(this, annotation_.culture)->QueryInterface(id, object);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argument) override {
        return standard_->Invoke(member, id, locale, flags, parameters, result, exception,
                                 argument);
    }

    // IAccessible: what the annotation says of the control itself.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!isSelf(child) || annotation_.name.empty()) {
            return standard_->get_accName(child, name);
        }
        return text(annotation_.name, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (!isSelf(child) || annotation_.description.empty()) {
            return standard_->get_accDescription(child, description);
        }
        return text(annotation_.description, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!isSelf(child)) {
            return standard_->get_accRole(child, role);
        }
        if (role == nullptr) {
            return E_POINTER;
        }
        role->vt = VT_I4;
        role->lVal = annotation_.role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (!isSelf(child) || annotation_.role != ROLE_SYSTEM_PROGRESSBAR) {
            return standard_->get_accValue(child, value);
        }
        try {
            std::wstring shown(static_cast<std::size_t>(::GetWindowTextLengthW(control_)) + 1,
                               L'\0');
            shown.resize(static_cast<std::size_t>(
                ::GetWindowTextW(control_, shown.data(), static_cast<int>(shown.size()))));
            if (!shown.empty() && shown.back() == L'%') {
                shown.pop_back();  // "40%" is the value 40
            }
            return text(shown, value);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }

    // IAccessible: the rest as Windows has it.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override {
        return standard_->get_accChild(child, dispatch);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

  private:
    // The control itself is the integer CHILDID_SELF; a variant of any other type or number is
    // taken for a child element.
    static bool isSelf(const VARIANT& child) {
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }
    // The caller owns the string returned and frees it. An empty value still yields an allocated,
    // empty string and S_OK, so null here means that memory ran out.
    static HRESULT text(const std::wstring& value, BSTR* result) {
        if (result == nullptr) {
            return E_POINTER;
        }
        *result = ::SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
        return *result != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    Microsoft::WRL::ComPtr<IAccessible> standard_;
    HWND control_;
    AccessibleAnnotation annotation_;  // a copy: a screen reader may outlive the control
    ComReferenceCount references_;
};

// The annotation of a control, kept as a window property from annotateForAssistiveTechnology()
// until the control is destroyed.
const AccessibleAnnotation* annotationOf(HWND control) {
    // Null for a control that was never annotated. The pointer still belongs to the property and
    // must not be kept past the control's destruction.
    return static_cast<const AccessibleAnnotation*>(::GetPropW(control, kAnnotationProperty));
}

// No exception leaves it: where the annotated object cannot be made, the control answers with
// the system's own.
LRESULT CALLBACK answerForAssistiveTechnology(HWND control, UINT message, WPARAM wParam,
                                              LPARAM lParam, UINT_PTR /*id*/,
                                              DWORD_PTR /*data*/) noexcept {
    switch (message) {
        case WM_GETOBJECT:
            if (static_cast<LONG>(lParam) == OBJID_CLIENT) {
                try {
                    // LresultFromObject takes a reference of its own.
                    if (const auto annotated = annotatedAccessible(control)) {
                        return ::LresultFromObject(__uuidof(IAccessible), wParam, annotated.Get());
                    }
                } catch (const std::bad_alloc&) {
                    // left to the system
                }
            }
            break;
        case WM_NCDESTROY:
            ::RemoveWindowSubclass(control, answerForAssistiveTechnology, kSubclassId);
            delete annotationOf(control);
            ::RemovePropW(control, kAnnotationProperty);
            break;
        default:
            break;
    }
    return ::DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

Microsoft::WRL::ComPtr<IAccessible> annotatedAccessible(HWND control) {
    Microsoft::WRL::ComPtr<IAccessible> annotated;
    const AccessibleAnnotation* annotation = annotationOf(control);
    if (annotation == nullptr) {
        return annotated;
    }
    Microsoft::WRL::ComPtr<IAccessible> standard;
    if (FAILED(::CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                           reinterpret_cast<void**>(standard.GetAddressOf()))) ||
        !standard) {
        return annotated;  // the control is left to the system
    }
    // Made with the one reference that `annotated` holds.
    annotated.Attach(new AnnotatedAccessible(std::move(standard), control, *annotation));
    return annotated;
}

// Call this on the thread that owns the control, since a window cannot be subclassed from another
// one. The caller is not told of a failure; the control then keeps its standard answers.
void annotateForAssistiveTechnology(HWND control, AccessibleAnnotation annotation) {
    auto owned = std::make_unique<AccessibleAnnotation>(std::move(annotation));
    // The property goes first, because the subclass procedure looks the annotation up there. If
    // either step fails, `owned` frees the annotation on return and the property is taken off, so
    // no pointer to freed memory stays on the window.
    if (::SetPropW(control, kAnnotationProperty, owned.get()) &&
        ::SetWindowSubclass(control, answerForAssistiveTechnology, kSubclassId, 0)) {
        owned.release();  // deleted with the control
    } else {
        ::RemovePropW(control, kAnnotationProperty);
    }
}
