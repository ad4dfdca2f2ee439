#pragma once
// The interface root of the object model, and the empty interfaces that
// framework classes mix in to be reached through a second base.

class TString;
class TClass;
class TObject;

class IObject {
 public:
  IObject() = default;
  IObject(const IObject&) = default;
  IObject& operator=(const IObject&) = default;

  virtual int addRef();
  virtual int release();
  virtual bool equals(const IObject* other) const;
  virtual TString toString() const;
  virtual const TClass* getClass() const;
  virtual bool isSystemObject() const;
  virtual ~IObject() = default;
};

// Receives the routed touches while installed as the window stack's hook.
class ITouchEventHook {
 public:
  virtual ~ITouchEventHook() = default;
};

// Called by component animations and animated images: a component
// animation calls onAnimationStep once with its caller's argument when it
// starts and onAnimationEnd with that argument when it ends; an animated
// image calls onAnimationStep at each of its frames.
class IAnimationCallback {
 public:
  virtual ~IAnimationCallback() = default;
  virtual bool onAnimationStep(void* argument) {
    (void)argument;
    return false;
  }
  virtual void onAnimationEnd(void* argument, TObject* animation) {
    (void)argument;
    (void)animation;
  }
};

// Loads windows on behalf of components and their behaviours.
class IBehaviorHandler {
 public:
  virtual ~IBehaviorHandler() = default;
};
