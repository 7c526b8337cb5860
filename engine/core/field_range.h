#pragma once
// FieldRange: the numbers a numeric field accepts from a file, from `min` to `max` inclusive.
// The loader checks every number the field holds (each component of a vector, each element of
// a list) and names the field and the value when one lies outside.
namespace dabble {

struct FieldRange {
  double min;
  double max;

  bool Holds(double value) const { return value >= min && value <= max; }
};

}  // namespace dabble
