import { describe, expect, it } from "vitest";
import { formatDuration, formatNumber, pageHost, shortUrl } from "./format";

describe("formatDuration", () => {
  it.each<[number, boolean, string]>([
    [200, false, "1 s"],
    [0, false, "1 s"],
    [Number.NaN, false, "1 s"],
    [1_499, false, "1 s"],
    [59_400, false, "59 s"],
    [59_600, false, "1 min"],
    [61_000, true, "1 min 1 s"],
    [61_000, false, "1 min"],
    [120_000, true, "2 min"],
    [3_599_000, true, "59 min 59 s"],
    [3_600_000, false, "1 h"],
    [3_600_000, true, "1 h"],
    [5_400_000, false, "1 h 30 min"],
    [5_430_000, true, "1 h 30 min"],
    [12_345 * 3_600_000, false, "12\u00a0345 h"],
  ])("%d ms (seconds %s)", (ms, withSeconds, text) => {
    expect(formatDuration(ms, withSeconds)).toBe(text);
  });
});

describe("formatNumber", () => {
  it("writes pt-PT decimals", () => {
    expect(formatNumber(1.5)).toBe("1,5");
    expect(formatNumber(2)).toBe("2");
  });
});

describe("shortUrl", () => {
  it.each<[string, number | undefined, string]>([
    ["https://www.exemplo.pt/", undefined, "exemplo.pt"],
    ["https://exemplo.pt/loja/audio/", undefined, "exemplo.pt/loja/audio"],
    [
      "https://www.exemplo.pt/loja/audio/auscultadores-sem-fios-bluetooth-x200",
      undefined,
      "exemplo.pt/…/auscultadores-sem-fios-…",
    ],
    ["https://exemplo.pt/uma/pasta/muito/funda/ficha", undefined, "exemplo.pt/uma/pasta/muito/funda/ficha"],
    ["https://exemplo.pt/uma/pasta/muito/mais/funda/ficha", undefined, "exemplo.pt/…/ficha"],
    ["https://exemplo.pt/um-unico-segmento-bem-comprido", 30, "exemplo.pt/…/um-unico-segmen…"],
    [`https://exemplo.pt${"/".repeat(30)}ficha`, undefined, "exemplo.pt/ficha"],
    [
      "https://um-dominio-extremamente-comprido-mesmo.pt/a/b/c/destino",
      undefined,
      "um-dominio-extremamente-comprido-mesmo.pt/…/dest…",
    ],
    ["não é um endereço", undefined, "não é um endereço"],
    ["x".repeat(40), undefined, `${"x".repeat(37)}…`],
    ["🧭".repeat(40), 5, "🧭🧭🧭🧭…"],
  ])("%j (max %s)", (url, max, text) => {
    expect(shortUrl(url, max)).toBe(text);
  });
});

describe("pageHost", () => {
  it.each<[string, string]>([
    ["https://www.exemplo.pt/a/b", "exemplo.pt"],
    ["https://sub.www.exemplo.pt", "sub.www.exemplo.pt"],
    ["http://exemplo.pt:8080/x", "exemplo.pt"],
    ["exemplo.pt/loja", "exemplo.pt"],
    ["www.exemplo.pt", "www.exemplo.pt"],
    ["", ""],
  ])("%j", (url, host) => {
    expect(pageHost(url)).toBe(host);
  });
});
