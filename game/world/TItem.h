#pragma once
// One thing of a kind: what a request asks for, what lies on the cart. It
// knows its kind, category and points and owns two clips of its own: the
// item itself and its picture inside a request bubble. Filled once by Init,
// then only read. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

class IGame;
class TRequest;

namespace Engine {
class Clip;
}

class TItem {
public:
    using ClipPtr = std::shared_ptr<Engine::Clip>;

    // Releases the clips; whoever put one into the scene removes it.
    virtual ~TItem();

    virtual void OnDelivered() {}
    virtual void OnSpareHook() {}
    // An empty clip is looked up as "_library.Items." + name + ".Item" (or
    // ".Request") in the owner's scene and deep-copied, so the library is
    // never shown or changed; a given clip is used itself. A missing clip
    // stays empty. Always true.
    virtual bool Init(const std::shared_ptr<TItem>& self, const std::shared_ptr<IGame>& owner,
                      const std::shared_ptr<TRequest>& request, const std::string& name,
                      int32_t kind, int32_t category, int32_t points, const ClipPtr& itemClip,
                      const ClipPtr& requestClip);

    int32_t GetType() const { return mKind; }
    int32_t GetCategory() const { return mCategory; }
    // Bit 0 of the category: Laundry, LaundryOut.
    bool IsLaundryCategory() const { return (mCategory & 1) != 0; }
    // Bit 1 of the category: what the nurse carries and hands over.
    bool IsCarriedCategory() const { return (mCategory & 2) != 0; }
    int32_t GetPoints() const { return mPoints; }
    // Either may be empty.
    ClipPtr GetItemClip() const { return mItemClip; }
    ClipPtr GetRequestClip() const { return mRequestClip; }

protected:
    std::shared_ptr<IGame> GetOwner() const { return mOwner.lock(); }

private:
    ClipPtr PrepareClip(const ClipPtr& given, const char* suffix) const;

    std::weak_ptr<TItem> mSelf;
    std::weak_ptr<IGame> mOwner;
    std::string mName;
    int32_t mKind = 0;
    int32_t mCategory = 0;
    ClipPtr mItemClip;
    ClipPtr mRequestClip;
    int32_t mPoints = 0;
    std::weak_ptr<TRequest> mRequest;
};
