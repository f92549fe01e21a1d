import { describe, expect, it } from "vitest";
import { containsFinancial, ibanValid, luhnValid, redactFinancial } from "./financialRedaction";

const card = "[número de cartão removido]";
const iban = "[IBAN removido]";

describe("luhnValid and ibanValid", () => {
  it.each([
    ["4111111111111111", true],
    ["5555555555554444", true],
    ["4111111111111112", false],
    // The first digit must be 2 to 6: a Luhn-valid number starting with 1 or 7 does not count.
    ["1111111111111117", false],
    ["7111111111111113", false],
    ["411111111111", false],
    ["41111111111111111111", false],
  ])("luhnValid(%s) is %s", (digits, valid) => {
    expect(luhnValid(digits)).toBe(valid);
  });

  it.each([
    ["PT50000201231234567890154", true],
    ["pt50 0002 0123 1234 5678 9015 4", true],
    ["GB82 WEST 1234 5698 7654 32", true],
    ["DE89370400440532013000", true],
    ["PT50000201231234567890155", false],
    ["PT5000020123", false],
  ])("ibanValid(%s) is %s", (text, valid) => {
    expect(ibanValid(text)).toBe(valid);
  });
});

describe("redactFinancial", () => {
  it.each([
    ["groups of four", "Cartão 4111 1111 1111 1111 ok", `Cartão ${card} ok`],
    ["hyphens", "4111-1111-1111-1111", card],
    ["no separators", "n.º 5555555555554444.", `n.º ${card}.`],
    ["no-break spaces", "4111\u00a01111\u00a01111\u00a01111", card],
    ["a line break between groups", "4111 1111\n1111 1111", card],
    ["glued to words", "cartão4111111111111111fim", `cartão${card}fim`],
    ["a failing Luhn check stays", "4111 1111 1111 1112", "4111 1111 1111 1112"],
    ["a short number stays", "Tel. 212 345 678", "Tel. 212 345 678"],
    ["a double blank ends the number", "4111  1111 1111 1111", "4111  1111 1111 1111"],
    ["followed by an expiry group", "4111 1111 1111 1111 12/27", `${card} 12/27`],
    ["followed by one more digit group", "4111 1111 1111 1111 5", `${card} 5`],
    ["preceded by a short group", "Ref 12 4111 1111 1111 1111", `Ref 12 ${card}`],
    ["two numbers in one text", "4111111111111111 e 5555555555554444", `${card} e ${card}`],
    ["IBAN in lower case with blanks", "iban pt50 0002 0123 1234 5678 9015 4.", `iban ${iban}.`],
    [
      "IBAN followed by short words",
      "IBAN PT50 0002 0123 1234 5678 9015 4 em nome de Ana",
      `IBAN ${iban} em nome de Ana`,
    ],
    ["IBAN with letters in it", "GB82 WEST 1234 5698 7654 32 para pagamento", `${iban} para pagamento`],
    ["IBAN glued to words", "IBANPT50000201231234567890154fim", `IBAN${iban}fim`],
    ["a failing IBAN check stays", "PT50 0002 0123 1234 5678 9015 5", "PT50 0002 0123 1234 5678 9015 5"],
    ["an IBAN is removed whole", "DE89 3704 0044 0532 0130 00", iban],
  ])("%s", (_name, text, expected) => {
    expect(redactFinancial(text)).toBe(expected);
  });

  it("handles a very long text", () => {
    const text = `${"palavra ".repeat(12_500)}4111 1111 1111 1111`;
    expect(redactFinancial(text).endsWith(card)).toBe(true);
  });

  it("containsFinancial follows the redaction", () => {
    expect(containsFinancial("paga com 4111 1111 1111 1111")).toBe(true);
    expect(containsFinancial("PT50000201231234567890154")).toBe(true);
    expect(containsFinancial("4111 1111 1111 1112")).toBe(false);
    expect(containsFinancial("Olá")).toBe(false);
  });
});
