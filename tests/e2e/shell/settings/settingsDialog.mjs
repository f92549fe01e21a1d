// Steps on the settings dialog shared by the settings stories.

/** Presses the button of the section list whose label is `label`. */
export async function pressSection(app, label) {
  for (const button of await app.findAll(".vn-preferences-nav button")) {
    if ((await app.text(button)).trim() === label) return app.click(button);
  }
  throw new Error(`no section button "${label}"`);
}
