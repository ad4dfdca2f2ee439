#pragma once
// One film of a schedule reply (CP949 texts owned by the store; null: absent).

struct TMovieRow {
  char* MovieCd;
  char* MovieName;
  char* RatingCd;
  char* RatingName;
};
