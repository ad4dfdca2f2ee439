#pragma once
// The request types of the web client: what a request asks for and which
// reply handler reads its answer.

enum TRequestType {
  REQ_AREAS = 0,
  REQ_SCHEDULES = 1,               // schedules, no filter
  REQ_SCHEDULES_AREA = 2,          // theaters of an area
  REQ_SCHEDULES_THEATER_DATE = 3,  // schedules of a theater and/or a date
  REQ_TIMETABLE = 4,
  REQ_RUNNING_MOVIES = 5,
  REQ_COMING_MOVIES = 6,
  REQ_UNUSED_7 = 7,
  REQ_POSTER_RUNNING = 8,
  REQ_UNUSED_9 = 9,
  REQ_POSTER_COMING = 10,
  REQ_SEAT_MAP = 11,
  REQ_RESERVE_SEATS = 12,
  REQ_PAYMENT = 13,
  REQ_PRICE = 14,
  REQ_MOBILE_AUTH = 15,
  REQ_MY_RESERVATIONS = 16,
  REQ_CANCEL = 17,
  REQ_CHART = 18,
  REQ_POSTER = 19,
  REQ_SCHEDULES_AREA_THEATER_MOVIE = 20,
  REQ_ALL_SCHEDULES = 21,
};
