#include "accessible_extension.h"

#include <uiautomationclient.h>  // the property ids

#include <utility>

#include "com_reference_count.h"

namespace {

// The IAccessibleEx of one accessible object, which stands for the object itself (CHILDID_SELF).
class AccessibleExtension final : public IAccessibleEx, public IRawElementProviderSimple {
  public:
    AccessibleExtension(Microsoft::WRL::ComPtr<IAccessible> object, LCID culture)
        : object_(std::move(object)), culture_(culture) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** result) override {
        if (result == nullptr) {
            return E_POINTER;
        }
        if (id == __uuidof(IUnknown) || id == __uuidof(IAccessibleEx)) {
            *result = static_cast<IAccessibleEx*>(this);
        } else if (id == __uuidof(IRawElementProviderSimple)) {
            *result = static_cast<IRawElementProviderSimple*>(this);
        } else {
            *result = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return references_.add(); }
    ULONG STDMETHODCALLTYPE Release() override { return references_.release(this); }

    // IAccessibleEx: the object stands for itself alone; it has no children of its own.
    HRESULT STDMETHODCALLTYPE GetObjectForChild(LONG /*child*/, IAccessibleEx** result) override {
        if (result == nullptr) {
            return E_POINTER;
        }
        *result = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIAccessiblePair(IAccessible** object, LONG* child) override {
        if (object == nullptr || child == nullptr) {
            return E_POINTER;
        }
        object_.CopyTo(object);
        *child = CHILDID_SELF;
        return S_OK;
    }
    // Without an id, the proxy tells two objects apart by their properties, as it may.
    HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** /*id*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ConvertReturnedElement(IRawElementProviderSimple* /*element*/,
                                                     IAccessibleEx** result) override {
        if (result != nullptr) {
            *result = nullptr;
        }
        return E_NOTIMPL;
    }

    // IRawElementProviderSimple: the culture; every other property is the object's own.
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
        if (options == nullptr) {
            return E_POINTER;
        }
        *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider |
                                                ProviderOptions_UseComThreading);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID /*pattern*/,
                                                 IUnknown** result) override {
        if (result == nullptr) {
            return E_POINTER;
        }
        *result = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override {
        if (value == nullptr) {
            return E_POINTER;
        }
        ::VariantInit(value);  // VT_EMPTY: not this provider's
        if (property == UIA_CulturePropertyId) {
            value->vt = VT_I4;
            value->lVal = static_cast<LONG>(culture_);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    get_HostRawElementProvider(IRawElementProviderSimple** result) override {
        if (result == nullptr) {
            return E_POINTER;
        }
        *result = nullptr;  // the proxy knows the control's window
        return S_OK;
    }

  private:
    Microsoft::WRL::ComPtr<IAccessible> object_;
    LCID culture_;
    ComReferenceCount references_;
};

}  // namespace

Microsoft::WRL::ComPtr<IAccessibleEx> accessibleExtension(
    Microsoft::WRL::ComPtr<IAccessible> object, LCID culture) {
    Microsoft::WRL::ComPtr<IAccessibleEx> extension;
    // Made with the one reference that `extension` holds.
    extension.Attach(new AccessibleExtension(std::move(object), culture));
    return extension;
}
