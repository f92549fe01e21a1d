// The house rules of the web interface: strict, type-aware TypeScript, the hooks rules, and the layer boundaries
// (app above the subsystems, the subsystems above the foundation, which they reach only through its index).
import js from "@eslint/js";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";

const subsystems = ["chat", "session", "settings", "code", "work", "taskbrowser"];

const upward = (names) => names.flatMap((name) => [`**/${name}`, `**/${name}/**`]);

const bridgeGlobal = [
  {
    selector: "Identifier[name='__VADIVARI_NATIVE__']",
    message: "Only foundation/bridge.ts names the bridge global; import from the foundation instead.",
  },
  {
    selector: "Literal[value='__VADIVARI_NATIVE__']",
    message: "Only foundation/bridge.ts names the bridge global; import from the foundation instead.",
  },
];

const zustandOnlyInStores = {
  name: "zustand",
  message: "zustand is used only in store modules (store/ folders, *Store.ts).",
};

const deepFoundation = {
  group: ["**/foundation/**"],
  message: "Import the foundation through its index (../foundation).",
};

// Tests may also take the fakes from the foundation's test kit, which has an index of its own.
const deepFoundationInTests = { ...deepFoundation, group: ["**/foundation/**", "!**/foundation/testing"] };

const testFiles = ["**/*.test.ts", "**/*.test.tsx", "**/testing/**"];

// Tests and their pages assert on what they just set up, and their fakes keep the async shape of what they stand in for.
const testRelaxations = {
  // The fakes reject and throw what the bridge and the services do: plain `{ code, message }` values.
  "@typescript-eslint/only-throw-error": "off",
  "@typescript-eslint/prefer-promise-reject-errors": "off",
  "@typescript-eslint/no-non-null-assertion": "off",
  "@typescript-eslint/require-await": "off",
  "@typescript-eslint/unbound-method": "off",
};

const hooksRules = { ...reactHooks.configs.recommended.rules, "react-hooks/exhaustive-deps": "error" };

const houseTuning = {
  // Spreading a string counts and cuts it by code points, which is what the length limits here mean.
  "@typescript-eslint/no-misused-spread": ["error", { allow: [{ from: "lib", name: "string" }] }],
  // A leading underscore marks a parameter or binding kept for its position.
  "@typescript-eslint/no-unused-vars": [
    "error",
    { argsIgnorePattern: "^_", varsIgnorePattern: "^_", destructuredArrayIgnorePattern: "^_" },
  ],
  // The validators drop unknown keys from parsed JSON in place; the record stays the plain object callers get.
  "@typescript-eslint/no-dynamic-delete": "off",
  "@typescript-eslint/restrict-template-expressions": ["error", { allowNumber: true }],
  // `onClick={() => setOpen(false)}` is the ordinary way to write a handler.
  "@typescript-eslint/no-confusing-void-expression": ["error", { ignoreArrowShorthand: true }],
};

/**
 * The pages the browser tests and the benchmarks bundle render product components; they keep the web's rules and
 * are type-checked through the web's tsconfig. Paths are relative to the repository root, whose config uses this.
 */
export const pagesConfig = tseslint.config({
  files: ["tests/e2e/browser/**/pages/**/*.tsx", "bench/chat/**/*.tsx"],
  extends: [js.configs.recommended, ...tseslint.configs.strictTypeChecked],
  languageOptions: {
    globals: { ...globals.browser },
    parserOptions: { project: ["./tsconfig.json"], tsconfigRootDir: import.meta.dirname },
  },
  plugins: { "react-hooks": reactHooks },
  rules: {
    ...hooksRules,
    ...houseTuning,
    "no-restricted-syntax": ["error", ...bridgeGlobal],
    "no-restricted-imports": ["error", { paths: [zustandOnlyInStores], patterns: [deepFoundation] }],
    ...testRelaxations,
  },
});

export default tseslint.config(
  { ignores: ["node_modules/**", "public/**", "../dist/**"] },
  js.configs.recommended,
  ...tseslint.configs.strictTypeChecked,
  {
    languageOptions: {
      globals: { ...globals.browser },
      parserOptions: { projectService: true, tsconfigRootDir: import.meta.dirname },
    },
    plugins: { "react-hooks": reactHooks },
    rules: {
      ...hooksRules,
      ...houseTuning,
      "no-restricted-syntax": ["error", ...bridgeGlobal],
      "no-restricted-imports": ["error", { paths: [zustandOnlyInStores] }],
    },
  },
  { files: testFiles, rules: testRelaxations },
  {
    files: ["**/*.js", "**/*.mjs"],
    extends: [tseslint.configs.disableTypeChecked],
    languageOptions: { globals: { ...globals.node } },
  },
  // The foundation is the bottom layer: it imports neither the app nor any subsystem.
  {
    files: ["foundation/**/*.ts", "foundation/**/*.tsx"],
    rules: {
      "no-restricted-imports": [
        "error",
        {
          paths: [zustandOnlyInStores],
          patterns: [{ group: upward([...subsystems, "app"]), message: "The foundation imports no layer above it." }],
        },
      ],
    },
  },
  // Subsystems reach the foundation through its index and never reach up into the app.
  {
    files: subsystems.flatMap((name) => [`${name}/**/*.ts`, `${name}/**/*.tsx`]),
    rules: {
      "no-restricted-imports": [
        "error",
        {
          paths: [zustandOnlyInStores],
          patterns: [deepFoundation, { group: upward(["app"]), message: "Subsystems do not import the app root." }],
        },
      ],
    },
  },
  // The app root sits above everything, but still takes the foundation through its index.
  {
    files: ["app/**/*.ts", "app/**/*.tsx"],
    rules: {
      "no-restricted-imports": ["error", { paths: [zustandOnlyInStores], patterns: [deepFoundation] }],
    },
  },
  // Store modules are where zustand lives.
  {
    files: ["**/store/**/*.ts", "**/*Store.ts"],
    rules: {
      "no-restricted-imports": [
        "error",
        { patterns: [deepFoundation, { group: upward(["app"]), message: "Subsystems do not import the app root." }] },
      ],
    },
  },
  {
    files: testFiles,
    ignores: ["foundation/**", "app/**"],
    rules: {
      "no-restricted-imports": [
        "error",
        {
          paths: [zustandOnlyInStores],
          patterns: [
            deepFoundationInTests,
            { group: upward(["app"]), message: "Subsystems do not import the app root." },
          ],
        },
      ],
    },
  },
  {
    files: testFiles.map((pattern) => `app/${pattern}`),
    rules: {
      "no-restricted-imports": ["error", { paths: [zustandOnlyInStores], patterns: [deepFoundationInTests] }],
    },
  },
  // The bridge module itself, and the fake bridges the tests install.
  {
    files: [
      "foundation/bridge.ts",
      "**/testing/**",
      "**/*.test.ts",
      "**/*.test.tsx",
      "vitest.setup.ts",
      "globals.d.ts",
    ],
    rules: { "no-restricted-syntax": "off" },
  },
);
