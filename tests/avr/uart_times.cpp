// Runs an AVR program in simavr and prints every byte it writes on its first UART with the
// simulated cycle at which it wrote it: "CYCLE BYTE" a line, then "end CYCLE STATE". The line is
// timed as 8 data bits, no parity, one stop bit, as the robot's is: simavr counts a parity bit
// into every byte whatever the program chose, which would make a 9600 baud line 10% slower than
// the chip's.
//
//   uart_times FIRMWARE.elf MCU HZ SECONDS

#include <avr_uart.h>
#include <sim_avr.h>
#include <sim_elf.h>
#include <sim_io.h>
#include <sim_irq.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

avr_t* avr = nullptr;
avr_uart_t* uart = nullptr;

avr_uart_t* FirstUart() {
  for (avr_io_t* io = avr->io_port; io != nullptr; io = io->next) {
    if (std::strcmp(io->kind, "uart") == 0) {
      // The module's own struct begins with its avr_io_t.
      auto* candidate = reinterpret_cast<avr_uart_t*>(io);
      if (candidate->name == '0') {
        return candidate;
      }
    }
  }
  return nullptr;
}

// Ten bits a byte at the speed the program set, before the byte's time is counted.
void TimeAs8N1() {
  const unsigned divisor = avr_regbit_get(avr, uart->ubrrl) |
                           (static_cast<unsigned>(avr_regbit_get(avr, uart->ubrrh)) << 8U);
  const unsigned cyclesPerBit = (divisor + 1) * (avr_regbit_get(avr, uart->u2x) != 0 ? 8U : 16U);
  uart->cycles_per_byte = 10ULL * cyclesPerBit;
}

void OnByte(avr_irq_t* /*irq*/, std::uint32_t value, void* /*param*/) {
  TimeAs8N1();
  std::printf("%llu %u\n", static_cast<unsigned long long>(avr->cycle), value & 0xFFU);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: uart_times FIRMWARE.elf MCU HZ SECONDS\n");
    return 2;
  }
  elf_firmware_t firmware{};
  if (elf_read_firmware(argv[1], &firmware) != 0) {
    std::fprintf(stderr, "uart_times: cannot read %s\n", argv[1]);
    return 2;
  }
  std::snprintf(firmware.mmcu, sizeof firmware.mmcu, "%s", argv[2]);
  firmware.frequency = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
  avr = avr_make_mcu_by_name(firmware.mmcu);
  if (avr == nullptr) {
    std::fprintf(stderr, "uart_times: no MCU %s\n", argv[2]);
    return 2;
  }
  avr_init(avr);
  avr_load_firmware(avr, &firmware);
  // Neither the console echo nor the pause that slows a program polling the UART: the times are
  // the simulated clock's alone.
  uart = FirstUart();
  if (uart == nullptr) {
    std::fprintf(stderr, "uart_times: %s has no UART 0\n", argv[2]);
    return 2;
  }
  std::uint32_t flags = 0;
  avr_ioctl(avr, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
  avr_irq_register_notify(avr_io_getirq(avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT), OnByte,
                          nullptr);
  const auto limit = static_cast<avr_cycle_count_t>(firmware.frequency) *
                     static_cast<avr_cycle_count_t>(std::strtoul(argv[4], nullptr, 10));
  int state = cpu_Running;
  while (state != cpu_Done && state != cpu_Crashed && avr->cycle < limit) {
    state = avr_run(avr);
  }
  std::printf("end %llu %d\n", static_cast<unsigned long long>(avr->cycle), state);
  // What reading the file took, which the simulator has done with; its machine stays to the end.
  for (std::uint32_t i = 0; i < firmware.symbolcount; ++i) {
    std::free(firmware.symbol[i]);  // NOLINT(cppcoreguidelines-no-malloc)
  }
  for (void* block : {static_cast<void*>(firmware.symbol), static_cast<void*>(firmware.flash),
                      static_cast<void*>(firmware.eeprom), static_cast<void*>(firmware.fuse),
                      static_cast<void*>(firmware.lockbits)}) {
    std::free(block);  // NOLINT(cppcoreguidelines-no-malloc)
  }
  return state == cpu_Done ? 0 : 1;
}
