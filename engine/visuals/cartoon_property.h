// The values an animation frame sets on its elements: position, size, alpha, strip cell, number,
// placement and nested animations. Tweens are built from them by arithmetic: to - from, divided by
// the number of steps, added frame after frame.
//
// Derived kinds of other libraries override by slot, so the order of the virtual operations is
// part of the interface. Add, Sub and Div expect a value of the same kind; a value of another
// kind leaves this one unchanged, and so does a division by 0.
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "engine/base/safe_ptr_array.h"
#include "engine/elements/berth.h"

namespace NEngine {

class CDxElement;
class CCartoonEx;

class PropertyBase {
 public:
  virtual ~PropertyBase() {}
  // Sets this value on element (null: nothing).
  virtual void Apply(CDxElement* element) = 0;
  // A new heap copy of the same kind and value; the caller owns it.
  virtual PropertyBase* Clone() const = 0;
  virtual void Add(const PropertyBase& other);
  virtual void Sub(const PropertyBase& other);
  virtual void Div(int n);

 protected:
  PropertyBase() = default;
  PropertyBase(const PropertyBase&) = default;
  PropertyBase& operator=(const PropertyBase&) = default;
};

class PropertyPos : public PropertyBase {
 public:
  explicit PropertyPos(const SPoint& value = SPoint()) : m_Value(value) {}
  void Apply(CDxElement* element) override;
  PropertyBase* Clone() const override { return new PropertyPos(*this); }
  void Add(const PropertyBase& other) override;
  void Sub(const PropertyBase& other) override;
  void Div(int n) override;

  SPoint m_Value;
};

class PropertySize : public PropertyBase {
 public:
  explicit PropertySize(const SSize& value = SSize()) : m_Value(value) {}
  void Apply(CDxElement* element) override;
  PropertyBase* Clone() const override { return new PropertySize(*this); }
  void Add(const PropertyBase& other) override;
  void Sub(const PropertyBase& other) override;
  void Div(int n) override;

  SSize m_Value;
};

// 8-bit arithmetic that wraps: a tween from 255 down to 0 steps by (0 - 255) mod 256 = 1.
class PropertyAlpha : public PropertyBase {
 public:
  explicit PropertyAlpha(unsigned char value = 0) : m_Value(value) {}
  void Apply(CDxElement* element) override;
  PropertyBase* Clone() const override { return new PropertyAlpha(*this); }
  void Add(const PropertyBase& other) override;
  void Sub(const PropertyBase& other) override;
  void Div(int n) override;

  unsigned char m_Value;
};

// A cell of a picture strip (CIndexImage), counted row by row; other elements and negative cells
// are left alone.
class PropertyIndexRect : public PropertyBase {
 public:
  explicit PropertyIndexRect(int32_t value = 0) : m_Value(value) {}
  void Apply(CDxElement* element) override;
  PropertyBase* Clone() const override { return new PropertyIndexRect(*this); }
  void Add(const PropertyBase& other) override;
  void Sub(const PropertyBase& other) override;
  void Div(int n) override;

  int32_t m_Value;
};

// The number a number display (CNumberImage) shows, truncated toward zero when applied; other
// elements are left alone.
class PropertyNum : public PropertyBase {
 public:
  explicit PropertyNum(float value = 0) : m_Value(value) {}
  void Apply(CDxElement* element) override;
  PropertyBase* Clone() const override { return new PropertyNum(*this); }
  void Add(const PropertyBase& other) override;
  void Sub(const PropertyBase& other) override;
  void Div(int n) override;

  float m_Value;
};

// Places the element with the berth function of the flag: 1 BerthRight, 3 BerthBottom,
// 4 BerthMidX, 5 BerthMidY, each with (a, b); other flags change nothing. Not tweened.
class PropertyBerth : public PropertyBase {
 public:
  PropertyBerth(BerthFlag flag = 0, float a = 0, float b = 0) : m_nFlag(flag), m_fA(a), m_fB(b) {}
  void Apply(CDxElement* element) override;
  PropertyBase* Clone() const override { return new PropertyBerth(*this); }

  BerthFlag m_nFlag;
  float m_fA;
  float m_fB;
};

// Starts a nested animation that its owner advances with its own steps: the nested one joins the
// owner's running children. An animation never nests in itself.
class PropertyCartoon : public PropertyBase {
 public:
  explicit PropertyCartoon(CCartoonEx* owner = nullptr) : m_pOwner(owner) {}
  void Apply(CDxElement* element) override;
  PropertyBase* Clone() const override { return new PropertyCartoon(*this); }

  CCartoonEx* m_pOwner;
};

// Starts a nested animation on its own timer.
class PropertyCartoonEx : public PropertyBase {
 public:
  PropertyCartoonEx() = default;
  void Apply(CDxElement* element) override;
  PropertyBase* Clone() const override { return new PropertyCartoonEx(*this); }
};

// A list of property values that owns them. A copy holds clones, so two lists never delete the
// same value.
class Propertys {
 public:
  Propertys() = default;
  ~Propertys();
  Propertys(const Propertys& other);
  Propertys& operator=(const Propertys& other);

  // Takes ownership of property (null is ignored).
  void Add(PropertyBase* property);
  // Deletes every property.
  void RemoveAll();
  int GetSize() const { return m_List.GetSize(); }
  bool IsEmpty() const { return m_List.GetSize() == 0; }
  PropertyBase* GetAt(int index) const { return m_List.GetAt(index); }
  PropertyBase* operator[](int index) const { return m_List.GetAt(index); }

 private:
  CSafePtrArray<PropertyBase> m_List;
};

}  // namespace NEngine
