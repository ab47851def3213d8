// Banked memory as the processor sees it: window mode and mask mode, writes to several
// banks at once, write protection, the bank shown for an address, and the time of timed
// accesses.

#include <gtest/gtest.h>

#include "core/cpu_access.h"
#include "testkit/machine_fixture.h"

namespace navo::testing {
namespace {

// Gives each bank its own byte at one address through the direct accessor, then goes through the
// banked path, so the byte read back names the bank that answered. A scan of the banks for a
// written value then shows which of them took the write. The same memory is reached three ways: by
// its own Read and Write, by the timed ReadMemory and WriteMemory, and by an instruction stepped
// on the fixture's machine. Marks have to be laid before the access they are meant to identify,
// and again once a write has replaced them.
class BankedMemoryTest : public MachineTest {
protected:
    BankedMemory& mem = m.Mem;

    // Each bank holds its own number at the address.
    void MarkBanks(uint16_t address) {
        // At names the bank itself, so the marks land whatever the banking mode or page
        // protection. Bank 5 gets B5h, and no mark equals the 5Ah that the tests write.
        for (int bank = 0; bank < BankedMemory::kBankCount; ++bank) mem.At(address, bank) = static_cast<uint8_t>(0xB0 + bank);
    }
    // Which banks changed to `value` at the address.
    std::vector<int> BanksHolding(uint16_t address, uint8_t value) const {
        std::vector<int> banks;
        // Banks are collected in ascending order, and the vectors are compared element by element,
        // so expected lists must be ascending too.
        for (int bank = 0; bank < BankedMemory::kBankCount; ++bank)
            if (mem.At(address, bank) == value) banks.push_back(bank);
        return banks;
    }
};

TEST_F(BankedMemoryTest, WindowModeSplitsTheSpaceAtTheCommonPages) {
    mem.SetBankingMode(0);
    // The arguments are page numbers: C0h starts the common area at C000h and FAh ends it at
    // FA00h. Below it the lower bank answers, inside it bank 0, above it the upper bank.
    mem.SetCommonAddresses(0xC0, 0xFA);
    mem.SetLowerBank(2);
    mem.SetUpperBank(3);
    struct Case {
        uint16_t Address;
        int ReadBank;
        int ShownBank;
    };
    // The addresses sit on both sides of each boundary. From FA00h up, bank 3 is read and written,
    // yet the bank shown is 0.
    const Case cases[] = {
        {0x0000, 2, 2}, {0xBFFF, 2, 2}, {0xC000, 0, 0}, {0xF9FF, 0, 0}, {0xFA00, 3, 0}, {0xFFFF, 3, 0},
    };
    for (const Case& c : cases) {
        MarkBanks(c.Address);
        EXPECT_EQ(mem.Read(c.Address), 0xB0 + c.ReadBank) << std::hex << c.Address;
        EXPECT_EQ(mem.BankOfAddress(c.Address), c.ShownBank) << std::hex << c.Address;
        mem.Write(c.Address, 0x5A);
        EXPECT_EQ(BanksHolding(c.Address, 0x5A), std::vector<int>{c.ReadBank}) << std::hex << c.Address;
    }
}

TEST_F(BankedMemoryTest, WindowModeFollowsRegisterChanges) {
    mem.SetCommonAddresses(0x80, 0xFF);
    MarkBanks(0x1000);
    mem.SetLowerBank(5);
    EXPECT_EQ(mem.Read(0x1000), 0xB5);
    mem.SetLowerBank(0x13);  // taken modulo 16
    EXPECT_EQ(mem.Read(0x1000), 0xB3);

    // Registers changed in mask mode take effect when window mode returns.
    mem.SetBankingMode(1);
    mem.SetLowerBank(7);
    mem.SetCommonAddresses(0x08, 0xFF);
    MarkBanks(0x07FF);
    // The new split starts the common area at 0800h, so 07FFh is the last byte of bank 7's window
    // and 0800h already belongs to bank 0.
    mem.SetBankingMode(0);
    EXPECT_EQ(mem.Read(0x07FF), 0xB7);
    MarkBanks(0x0800);
    EXPECT_EQ(mem.Read(0x0800), 0xB0);
}

TEST_F(BankedMemoryTest, MaskModeReadsTheLowestSelectedBitAndWritesEveryAnsweringBank) {
    mem.SetBankingMode(1);
    struct Case {
        uint8_t Select;
        uint16_t Address;
        int ReadBank;
        std::vector<int> WriteBanks;
        int ShownBank;
    };
    // The shown bank is the lowest set bit of the select value, not the bank that is read: 80h
    // shows 7, while the read takes bank 0.
    const std::vector<Case> cases = {
        {0x02, 0x1000, 1, {1}, 1},
        {0x02, 0x9000, 1, {1}, 1},
        {0x80, 0x9000, 0, {0, 1, 2, 3, 4, 5, 6}, 7},  // bit 7 in the upper half
        {0x80, 0x1000, 0, {0}, 7},
        {0x01, 0x1000, 0, {0}, 0},
        {0x01, 0x9000, 0, {0}, 0},
        {0x10, 0x1000, 0, {0, 4}, 4},  // banks 0 and 4 answer bit 4; the read takes the lower
        {0x06, 0x1000, 1, {1, 2}, 1},
    };
    for (const Case& c : cases) {
        mem.SetBankSelect(c.Select);
        // Cases reuse 1000h and 9000h, so the marks must be renewed, or a 5Ah left in bank 1 by an
        // earlier case would be counted again.
        MarkBanks(c.Address);
        EXPECT_EQ(mem.Read(c.Address), 0xB0 + c.ReadBank) << "select " << std::hex << int(c.Select) << " at " << c.Address;
        EXPECT_EQ(mem.BankOfAddress(c.Address), c.ShownBank) << "select " << std::hex << int(c.Select);
        mem.Write(c.Address, 0x5A);
        EXPECT_EQ(BanksHolding(c.Address, 0x5A), c.WriteBanks) << "select " << std::hex << int(c.Select) << " at "
                                                                << c.Address;
    }
}

TEST_F(BankedMemoryTest, MaskModeWithNoAnsweringBank) {
    mem.SetBankingMode(1);
    mem.SetBankSelect(0x00);
    MarkBanks(0x2000);
    EXPECT_EQ(mem.Read(0x2000), 0x00);
    mem.Write(0x2000, 0x5A);
    EXPECT_TRUE(BanksHolding(0x2000, 0x5A).empty());

    // Bits selected that no bank answers: the unused-port value.
    std::array<uint8_t, 16> table{};
    table[0] = 0x01;
    table[1] = 0x01;
    mem.SetBankMaskTable(table);
    mem.SetUnusedPortValue(0x77);
    mem.SetBankSelect(0x02);
    EXPECT_EQ(mem.Read(0x2000), 0x77);
    EXPECT_EQ(mem.Read(0xA000), 0x77);
    mem.Write(0x2000, 0x5A);
    EXPECT_TRUE(BanksHolding(0x2000, 0x5A).empty());
    // Bit 1 still finds no bank, but bit 0 does, so the read gives bank 0's mark instead of 77h.
    mem.SetBankSelect(0x03);
    EXPECT_EQ(mem.Read(0x2000), 0xB0);
}

TEST_F(BankedMemoryTest, ProtectedPagesDropWritesButTheTimeIsCounted) {
    mem.SetMemoryAttribute(0, 0x9000, 1);
    mem.At(0x90FF, 0) = 0x11;
    m.Mem.WaitWrite = 2;
    m.TStates = 0;
    WriteMemory(m, 0x90FF, 0x22);
    EXPECT_EQ(mem.At(0x90FF, 0), 0x11);
    // The dropped write still costs 3 plus the 2 wait states.
    EXPECT_EQ(m.TStates, 5);
    WriteMemory(m, 0x9100, 0x22);  // the next page is writable
    EXPECT_EQ(mem.At(0x9100, 0), 0x22);

    m.Cpu.SetHL(0x9000);
    m.Cpu.RegA = 0x33;
    Load(0x0100, {0x77});  // LD (HL),A
    EXPECT_EQ(Step(), 7 + 2);
    EXPECT_EQ(mem.At(0x9000, 0), 0x00);

    mem.ClearMemoryAttributes();
    Load(0x0100, {0x77});
    Step();
    EXPECT_EQ(mem.At(0x9000, 0), 0x33);
}

TEST_F(BankedMemoryTest, ProtectionBelongsToTheBankOfTheAccess) {
    mem.SetCommonAddresses(0xC0, 0xFF);
    mem.SetMemoryAttribute(2, 0x1000, 0xFF);
    mem.SetLowerBank(2);
    mem.Write(0x1000, 0x5A);
    EXPECT_EQ(mem.At(0x1000, 2), 0x00);
    mem.SetLowerBank(1);
    mem.Write(0x1000, 0x5A);
    EXPECT_EQ(mem.At(0x1000, 1), 0x5A);

    // Mask mode, several answering banks: each protected one keeps its byte.
    mem.SetBankingMode(1);
    mem.SetBankSelect(0x80);
    mem.SetMemoryAttribute(3, 0x9000, 1);
    mem.SetMemoryAttribute(5, 0x9000, 1);
    mem.Write(0x9000, 0x5A);
    // Select 80h reaches banks 0 to 6 in the upper half; protecting 3 and 5 removes just those
    // two.
    EXPECT_EQ(BanksHolding(0x9000, 0x5A), (std::vector<int>{0, 1, 2, 4, 6}));

    // One answering bank, protected.
    mem.SetBankSelect(0x08);
    mem.SetMemoryAttribute(3, 0x1000, 1);
    mem.Write(0x1000, 0x77);
    EXPECT_EQ(mem.At(0x1000, 3), 0x00);
}

TEST_F(BankedMemoryTest, DirectAccessIgnoresBankingAndProtection) {
    mem.SetMemoryAttribute(4, 0x4000, 1);
    mem.At(0x4000, 4) = 0x99;
    EXPECT_EQ(mem.At(0x4000, 4), 0x99);
    EXPECT_EQ(mem.At(0x4000, 20), 0x99);  // the bank is taken modulo 16
    EXPECT_EQ(mem.MemoryAttribute(4, 0x40FF), 1);
    EXPECT_FALSE(mem.IsPageWritable(4, 0x4080));
    EXPECT_TRUE(mem.IsPageWritable(4, 0x4100));

    mem.Clear();
    EXPECT_EQ(mem.At(0x4000, 4), 0x00);
    EXPECT_TRUE(mem.IsPageWritable(4, 0x4000));
}

TEST_F(BankedMemoryTest, TimedAccessesCostThreePlusTheWaitStates) {
    m.Mem.WaitRead = 2;
    m.Mem.WaitWrite = 1;
    m.TStates = 0;
    ReadMemory(m, 0x1234);
    EXPECT_EQ(m.TStates, 5);
    WriteMemory(m, 0x1234, 0);
    // The write adds 3 + 1 to the 5 already counted.
    EXPECT_EQ(m.TStates, 9);
    ReadMemory(m, 0x1234, true);  // not counted
    WriteMemory(m, 0x1234, 0, true);
    EXPECT_EQ(m.TStates, 9);

    Load(0x0100, {0x00});  // an opcode fetch: the read plus 1
    EXPECT_EQ(Step(), 3 + 2 + 1);
}

TEST(BankHelpers, FirstSetBitAndBitMask) {
    // Zero gives the same result as 01h, so a caller that must tell them apart has to test for
    // zero itself.
    EXPECT_EQ(FirstSetBit(0x00), 0);
    EXPECT_EQ(FirstSetBit(0x01), 0);
    EXPECT_EQ(FirstSetBit(0x60), 5);
    EXPECT_EQ(FirstSetBit(0x80), 7);
    EXPECT_EQ(BitMask(0), 0x01);
    EXPECT_EQ(BitMask(7), 0x80);
    // Bit numbers outside 0 to 7 give an empty mask and do not wrap round to bit 0.
    EXPECT_EQ(BitMask(8), 0x00);
    EXPECT_EQ(BitMask(-1), 0x00);
}

}  // namespace
}  // namespace navo::testing
