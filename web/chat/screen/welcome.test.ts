import { describe, expect, it } from "vitest";
import { drawChips, helloGreeting, timeGreeting, welcomeChips } from "./welcome";

describe("greetings", () => {
  it.each([
    ["Ana Maria Sousa", "Olá, Ana"],
    ["  Rui  ", "Olá, Rui"],
    ["", "Olá"],
    [null, "Olá"],
  ])("%j is first greeted %j", (name, greeting) => {
    expect(helloGreeting(name)).toBe(greeting);
  });

  it.each([
    [0, "Ana", "Bom dia, Ana"],
    [11, "Ana", "Bom dia, Ana"],
    [12, "Ana", "Boa tarde, Ana"],
    [19, null, "Boa tarde"],
    [20, "Ana Sousa", "Boa noite, Ana"],
    [23, "", "Boa noite"],
  ])("at %i h %j is greeted %j", (hour, name, greeting) => {
    expect(timeGreeting(name, hour)).toBe(greeting);
  });
});

describe("drawChips", () => {
  it("draws four different chips, each of the ten reachable in every place", () => {
    const seen = Array.from({ length: 4 }, () => new Set<string>());
    let seed = 7;
    // A small deterministic generator stands in for Math.random.
    const random = () => {
      seed = (seed * 16807) % 2147483647;
      return (seed - 1) / 2147483646;
    };
    for (let draw = 0; draw < 400; draw += 1) {
      const chips = drawChips(random);
      expect(new Set(chips.map((chip) => chip.title)).size).toBe(4);
      chips.forEach((chip, place) => seen[place]?.add(chip.title));
    }
    for (const place of seen) expect(place.size).toBe(welcomeChips.length);
  });
});
