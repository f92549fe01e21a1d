// What the screen shows of the computer: whether the coding tools can run here, and the folder's Git branch.
import { useEffect, useState } from "react";
import { invoke } from "../../foundation";
import { runProjectCommand } from "../nativeCode";

const branchCommand = "git rev-parse --abbrev-ref HEAD";

export function useCodeEnvironment(folder: string | null) {
  const [bashReady, setBashReady] = useState(true);
  const [branch, setBranch] = useState<string | null>(null);

  useEffect(() => {
    let wanted = true;
    invoke("code_environment", {})
      .then((ready) => {
        if (wanted) setBashReady(ready !== false);
      })
      .catch(() => undefined);
    return () => {
      wanted = false;
    };
  }, []);

  useEffect(() => {
    if (folder === null) return;
    let wanted = true;
    runProjectCommand({ root: folder, command: branchCommand, timeoutMs: 10_000 })
      .then((out) => {
        const name = typeof out.stdout === "string" ? out.stdout.trim() : "";
        if (wanted && out.code === 0 && name !== "" && name !== "HEAD") setBranch(name);
      })
      .catch(() => undefined);
    return () => {
      wanted = false;
    };
  }, [folder]);

  return { bashReady, branch };
}
