import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";

// The service base URL is fixed at build time; the native build passes the same value it bakes into the CSP.
const serviceUrl = process.env.VADIVARI_SERVICE_URL ?? "https://chat.kelvadore.ai";

export default defineConfig({
  root: import.meta.dirname,
  base: "/",
  plugins: [react(), tailwindcss()],
  define: {
    __VADIVARI_SERVICE_URL__: JSON.stringify(serviceUrl),
  },
  build: {
    outDir: process.env.VADIVARI_DIST_DIR ?? "../dist",
    emptyOutDir: true,
    // Inline scripts would need CSP hashes; keep every script an asset file.
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
    rolldownOptions: {
      output: {
        // Brand images keep their own folder, as the page shell names them.
        assetFileNames: (asset) =>
          asset.originalFileNames.some((name) => name.startsWith("marca/"))
            ? "marca/[name]-[hash][extname]"
            : "assets/[name]-[hash][extname]",
      },
    },
  },
  test: {
    environment: "jsdom",
    include: ["**/*.test.ts", "**/*.test.tsx"],
    exclude: ["node_modules/**"],
    restoreMocks: true,
    setupFiles: ["./vitest.setup.ts"],
  },
});
