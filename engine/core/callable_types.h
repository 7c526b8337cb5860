#pragma once
// CallableTypes: the operations that authored events in scene files may call, each registered
// by its type's name and its own ("MoneyService.AddMoney") with typed arguments deduced from
// the function that runs it: whole numbers (signed, or unsigned up to 64 bits), floats, bools,
// strings, references to objects and enums.
//
//   callables.Register<MoneyService>("MoneyService", [] { return MoneyService::Default(); })
//       .Operation("AddMoney", &MoneyService::AddMoney)
//       .Operation("ReleaseBank", [](MoneyService& m, uint64_t count) { m.ReleaseBank(count); });
//
// A function may take the calling scene right after the instance: (T&, Scene&, A...).
//
// A call names its target object, and the operation runs on that object's first component of
// the type (the object itself for SceneObject). A type may also name an instance that calls
// without a target go to (a service's Default); a type with neither cannot be called.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace dabble {

class Scene;

enum class ArgKind { Int, UInt, Float, Bool, String, Reference, Enum };

// What one argument of an operation accepts.
struct ArgType {
  ArgKind kind = ArgKind::Int;
  int64_t min = 0;  // Int
  int64_t max = 0;
  uint64_t unsignedMax = 0;              // UInt
  bool singleFloat = false;              // Float: read and written as a float
  const std::type_info* type = nullptr;  // Enum: the enum; Reference: the referenced type
  RefMatch match = nullptr;              // Reference
};

// One argument as a file gives it; the kind and type are those of the operation's parameter.
struct CallArg {
  ArgType type;
  int64_t integer = 0;  // Int, Enum
  uint64_t unsignedInteger = 0;
  double number = 0;
  bool boolean = false;
  std::string text;
  Ref<Object> reference;
};

struct CallableOperation {
  std::string typeName;  // "MoneyService"
  std::string name;      // "AddMoney"
  std::vector<ArgType> params;
  // The instance the call runs on: the target object's component, or (with no target) the
  // type's own instance; null when there is none.
  std::function<void*(SceneObject&)> find;  // empty when calls need no target
  std::function<void*()> fallback;          // empty when calls need a target
  std::function<void(void* self, Scene& scene, const std::vector<CallArg>& args)> invoke;
};

namespace callable_detail {

template <class T>
struct IsRefArg : std::false_type {};
template <class T>
struct IsRefArg<Ref<T>> : std::true_type {
  using Target = T;
};

template <class P>
struct RefTarget {
  using Type = typename IsRefArg<P>::Target;
};
template <class P>
struct RefTarget<P*> {
  using Type = P;
};

template <class P>
ArgType TypeOf() {
  ArgType t;
  if constexpr (std::is_same_v<P, bool>) {
    t.kind = ArgKind::Bool;
  } else if constexpr (std::is_enum_v<P>) {
    t.kind = ArgKind::Enum;
    t.type = &typeid(P);
  } else if constexpr (std::is_integral_v<P> && std::is_signed_v<P>) {
    t.kind = ArgKind::Int;
    t.min = std::numeric_limits<P>::min();
    t.max = std::numeric_limits<P>::max();
  } else if constexpr (std::is_integral_v<P>) {
    t.kind = ArgKind::UInt;
    t.unsignedMax = std::numeric_limits<P>::max();
  } else if constexpr (std::is_floating_point_v<P>) {
    t.kind = ArgKind::Float;
    t.singleFloat = std::is_same_v<P, float>;
  } else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
    t.kind = ArgKind::String;
  } else if constexpr (std::is_pointer_v<P> || IsRefArg<P>::value) {
    using Target = std::remove_cv_t<typename RefTarget<P>::Type>;
    static_assert(std::is_base_of_v<Object, Target>, "a reference argument names a scene object");
    t.kind = ArgKind::Reference;
    t.type = &typeid(Target);
    t.match = [](const Object* o) { return dynamic_cast<const Target*>(o) != nullptr; };
  } else {
    static_assert(sizeof(P) == 0, "an authored call cannot pass this argument type");
  }
  return t;
}

template <class P>
P ValueOf(const CallArg& a) {
  if constexpr (std::is_same_v<P, bool>) {
    return a.boolean;
  } else if constexpr (std::is_enum_v<P> || (std::is_integral_v<P> && std::is_signed_v<P>)) {
    return static_cast<P>(a.integer);
  } else if constexpr (std::is_integral_v<P>) {
    return static_cast<P>(a.unsignedInteger);
  } else if constexpr (std::is_floating_point_v<P>) {
    return static_cast<P>(a.number);
  } else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
    return P(a.text);
  } else if constexpr (std::is_pointer_v<P>) {
    return dynamic_cast<P>(a.reference.Get());
  } else {
    return P(dynamic_cast<typename IsRefArg<P>::Target*>(a.reference.Get()));
  }
}

// The parameters after the instance: a lambda's (T&, A...) or a member's (A...).
template <class F>
struct Signature : Signature<decltype(&F::operator())> {};
template <class C, class R, class Self, class... A>
struct Signature<R (C::*)(Self&, A...) const> {
  using Args = std::tuple<std::decay_t<A>...>;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> {
  using Args = std::tuple<std::decay_t<A>...>;
};
template <class F>
struct Signature<F*> : Signature<F> {};
template <class R, class Self, class... A>
struct Signature<R(Self&, A...)> {
  using Args = std::tuple<std::decay_t<A>...>;
};

// Whether the parameters start with the scene, and those after it.
template <class Args>
struct SceneFirst {
  static constexpr bool value = false;
  using Rest = Args;
};
template <class... A>
struct SceneFirst<std::tuple<Scene, A...>> {
  static constexpr bool value = true;
  using Rest = std::tuple<A...>;
};

}  // namespace callable_detail

class CallableTypes {
  struct TypeEntry {
    std::string name;
    std::function<void*(SceneObject&)> find;
    std::function<void*()> fallback;
    std::map<std::string, std::shared_ptr<const CallableOperation>, std::less<>> operations;
  };

 public:
  template <class T>
  class TypeBuilder {
   public:
    // Registers `operation`: a member of T or a function taking T& first.
    template <class F>
    TypeBuilder& Operation(std::string name, F operation) {
      using All = typename callable_detail::Signature<F>::Args;
      using First = callable_detail::SceneFirst<All>;
      using Args = typename First::Rest;
      auto op = std::make_shared<CallableOperation>();
      op->typeName = type_.name;
      op->name = name;
      op->find = type_.find;
      op->fallback = type_.fallback;
      AddParams<Args>(op->params, std::make_index_sequence<std::tuple_size_v<Args>>());
      op->invoke = [operation](void* self, Scene& scene, const std::vector<CallArg>& args) {
        Apply<First::value, Args>(operation, *static_cast<T*>(self), scene, args,
                                  std::make_index_sequence<std::tuple_size_v<Args>>());
      };
      type_.operations[std::move(name)] = std::move(op);
      return *this;
    }

   private:
    friend class CallableTypes;
    explicit TypeBuilder(TypeEntry& type) : type_(type) {}
    template <class Args, size_t... I>
    static void AddParams(std::vector<ArgType>& out, std::index_sequence<I...>) {
      (out.push_back(callable_detail::TypeOf<std::tuple_element_t<I, Args>>()), ...);
    }
    template <bool WithScene, class Args, class F, size_t... I>
    static void Apply(const F& f, T& self, Scene& scene, const std::vector<CallArg>& args,
                      std::index_sequence<I...>) {
      (void)args;
      if constexpr (WithScene) {
        std::invoke(f, self, scene,
                    callable_detail::ValueOf<std::tuple_element_t<I, Args>>(args[I])...);
      } else {
        (void)scene;
        std::invoke(f, self, callable_detail::ValueOf<std::tuple_element_t<I, Args>>(args[I])...);
      }
    }
    TypeEntry& type_;
  };

  // Registers (or extends) the type T under `name`. `fallback`, when given, returns the
  // instance that calls without a target run on (nullptr when there is none at the moment).
  template <class T>
  TypeBuilder<T> Register(const std::string& name, T* (*fallback)() = nullptr) {
    TypeEntry& type = types_[name];
    type.name = name;
    if constexpr (std::is_same_v<T, SceneObject>) {
      type.find = [](SceneObject& o) -> void* { return &o; };
    } else if constexpr (std::is_base_of_v<Component, T>) {
      type.find = [](SceneObject& o) -> void* { return o.GetComponent<T>(); };
    }
    if (fallback) type.fallback = [fallback]() -> void* { return fallback(); };
    return TypeBuilder<T>(type);
  }

  bool HasType(std::string_view name) const { return types_.find(name) != types_.end(); }
  // The operation "Type.Operation", or null.
  std::shared_ptr<const CallableOperation> Find(std::string_view call) const;
  // "A, B, C": the operations of a type, for messages.
  std::string OperationsOf(std::string_view type) const;

 private:
  std::map<std::string, TypeEntry, std::less<>> types_;
};

}  // namespace dabble
