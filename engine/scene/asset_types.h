#pragma once
// AssetTypes: how assets are made from their definitions in scene and asset files.
//   {"type": "Material", "shader": "Lit", ...}            a type's own reader
//   {"type": "Texture2D", "file": "textures/a.png"}       (file-backed types read "file")
//   {"generator": "sandbox.body", "params": {...}}       a generator registered by content
// A reflected type (GameData, a sound pack) reads its fields straight from the definition.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/scene/asset_handle.h"
#include "engine/scene/asset_params.h"

namespace dabble {

class AssetTypes {
 public:
  // Makes the asset, or returns an empty handle after reporting why not.
  using Reader = std::function<AssetHandle(AssetParams& definition)>;
  struct Type {
    std::string name;
    std::type_index type;
    Reader read;  // empty: only generators make this type
  };
  struct Generator {
    std::string name;
    std::type_index type;
    Reader make;  // reads the "params" object
  };

  template <class T, class... Bases>
  void AddType(std::string name, std::function<std::shared_ptr<T>(AssetParams&)> read) {
    Reader r;
    if (read) {
      r = [read = std::move(read)](AssetParams& p) {
        return AssetHandle::Of<T, Bases...>(read(p));
      };
    }
    AddType(Type{std::move(name), AssetTypeKey<T>(), std::move(r)});
  }
  // A type whose settings are its reflected fields (Reflect or ReflectFields).
  template <class T, class... Bases>
  void AddReflectedType(std::string name) {
    AddType<T, Bases...>(std::move(name), [](AssetParams& p) {
      auto asset = std::make_shared<T>();
      p.ReadFields(*asset);
      return asset;
    });
  }
  // A generator of T assets (T must be added as a type too, for its name in messages).
  template <class T, class... Bases>
  void AddGenerator(std::string name, std::function<std::shared_ptr<T>(AssetParams&)> make) {
    AddGenerator(
        Generator{std::move(name), AssetTypeKey<T>(), [make = std::move(make)](AssetParams& p) {
                    return AssetHandle::Of<T, Bases...>(make(p));
                  }});
  }

  const Type* FindType(std::string_view name) const;
  const Type* FindType(std::type_index type) const;
  const Generator* FindGenerator(std::string_view name) const;
  // The registered name of `type`, or a readable C++ name.
  std::string NameOf(std::type_index type) const;

 private:
  void AddType(Type type);
  void AddGenerator(Generator generator);

  std::unordered_map<std::string, Type> types_;
  std::unordered_map<std::type_index, std::string> typeNames_;
  std::unordered_map<std::string, Generator> generators_;
};

}  // namespace dabble
