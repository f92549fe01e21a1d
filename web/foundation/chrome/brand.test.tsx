import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { brandImages } from "./brandImages";
import { BrandSymbol } from "./BrandSymbol";
import { BrandSymbolIcon } from "./BrandSymbolIcon";
import { BrandWordmark } from "./BrandWordmark";
import { LoadingScreen } from "./LoadingScreen";

describe("brand images", () => {
  it.each([
    [20, brandImages.symbol64],
    [32, brandImages.symbol64],
    [33, brandImages.symbol192],
    [88, brandImages.symbol192],
  ])("BrandSymbol of %i pixels uses the right image", (size, source) => {
    const { container } = render(<BrandSymbol size={size} />);
    const image = container.querySelector("img")!;
    expect(image.getAttribute("src")).toBe(source);
    expect(image.getAttribute("width")).toBe(String(size));
    expect(image.getAttribute("sizes")).toBe(`${size}px`);
    expect(image.getAttribute("srcset")).toBe(`${brandImages.symbol64} 64w, ${brandImages.symbol192} 192w`);
    expect(image.getAttribute("alt")).toBe("");
    expect(image.getAttribute("aria-hidden")).toBe("true");
  });

  it("defaults to 20 pixels, and to 32 as an icon", () => {
    const { container } = render(
      <>
        <BrandSymbol />
        <BrandSymbolIcon />
      </>,
    );
    expect(Array.from(container.querySelectorAll("img")).map((image) => image.getAttribute("width"))).toEqual([
      "20",
      "32",
    ]);
  });

  it("BrandWordmark keeps the wordmark's proportions and paints it through a mask of its own", () => {
    const { container } = render(
      <>
        <BrandWordmark />
        <BrandWordmark width={300} />
      </>,
    );
    const [first, second] = Array.from(container.querySelectorAll("svg"));
    expect(Number(first!.getAttribute("height"))).toBeCloseTo(15.3, 1);
    expect(first!.getAttribute("viewBox")).toBe("125 125 3590 372");
    expect(first!.getAttribute("aria-label")).toBe("VadiVari");
    const maskId = first!.querySelector("mask")!.id;
    expect(first!.querySelector("rect")!.getAttribute("mask")).toBe(`url(#${maskId})`);
    expect(maskId).not.toBe(second!.querySelector("mask")!.id);
    expect(maskId).toMatch(/^[A-Za-z0-9_-]+$/);
  });

  it("LoadingScreen is a labelled status with the large symbol", () => {
    const { getByRole } = render(<LoadingScreen />);
    const status = getByRole("status", { name: "A carregar VadiVari" });
    expect(status.querySelector("img")!.getAttribute("src")).toBe(brandImages.symbol192);
  });
});
