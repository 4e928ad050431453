#pragma once
// The holder of the cinema-ticket booking data classes: cities, cinemas with their screens and
// show times, and the cells of a seat map. The holder itself has no state but its instance.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BookingInterface {
  public:
    struct City {
        std::string id;  // key in the cities reply
        std::string name;
        void        SetCity(std::string cid, std::string cname) {
                   id   = std::move(cid);
                   name = std::move(cname);
        }
    };

    struct ShowTime {
        std::int32_t id = 0, movieID = 0, showID = 0;
        std::string  dateStart, dateEnd, showTime;  // as the service writes them
        std::string  apiUniqueShowID;               // carried by the seat, hold and order requests
    };

    // One movie on one screen of a cinema.
    struct Screen {
        std::int32_t          id = 0;
        std::string           screen;
        std::int32_t          cinemaID = 0, movieID = 0;
        std::vector<ShowTime> showsList;
    };

    struct Cinema {
        std::int32_t        id = 0;
        std::string         name;
        std::int32_t        cityID = 0;
        std::string         cityName, address, phone, email;
        std::vector<Screen> screensList;  // in the order of the movies reply
    };

    // One cell of the seat map.
    struct SeatData {
        std::string rowname, seatno;  // together they name the seat in the plan
        std::string completeseatno;   // the service's full seat id
        std::string seatprice;        // a decimal integer
        std::string Newseatprice, date, moviename, movietime, SeatNameLabel, Category, seatType,
            seatStatus;
        std::int32_t seatTypeId = 0, seatStatusId = 0, movietypeid = 0;
        std::string  movietypename;
        std::int32_t inGameSeatStatus = -1;  // -1 empty cell, 0 not bookable, 1 bookable
    };

    static std::shared_ptr<BookingInterface> instance;
    static BookingInterface&                 GetInstance();

  private:
    static const int resetHook_;  // Engine::Reset drops it
};
