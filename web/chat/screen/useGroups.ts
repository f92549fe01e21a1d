import { useCallback, useEffect, useState } from "react";
import { runOptimistic, toast, useTransport } from "../../foundation";
import type { ConversationGroup } from "../records";
import { readGroup, readGroups } from "./readRecords";

export const createGroupFailedText = "Não foi possível criar o grupo.";
export const renameGroupFailedText = "Não foi possível mudar o nome do grupo.";
export const deleteGroupFailedText = "Não foi possível apagar o grupo.";
export const memoryFailedText = "Não foi possível guardar a memória do grupo.";

/**
 * The user's conversation groups, loaded once. Changes show at once; a failed one puts back only what it changed,
 * so that another change made meanwhile survives.
 */
export function useGroups(leaveGroup: (groupId: string) => () => void) {
  const transport = useTransport();
  const [groups, setGroups] = useState<ConversationGroup[]>([]);

  useEffect(() => {
    let wanted = true;
    transport.conversations.listGroups().then(
      (answer) => {
        if (!wanted) return;
        const loaded = readGroups(answer);
        const ids = new Set(loaded.map((group) => group.id));
        // A group created before the answer came stays.
        setGroups((current) => [...loaded, ...current.filter((group) => !ids.has(group.id))]);
      },
      () => undefined,
    );
    return () => {
      wanted = false;
    };
  }, [transport]);

  const change = (id: string, field: "name" | "memory", from: string, to: string) =>
    setGroups((current) =>
      current.map((group) => (group.id === id && group[field] === from ? { ...group, [field]: to } : group)),
    );

  const create = useCallback(
    (name: string) => {
      transport.conversations.createGroup(name).then(
        (answer) => {
          const group = readGroup(answer);
          if (!group) {
            toast.error(createGroupFailedText);
            return;
          }
          setGroups((current) => (current.some((entry) => entry.id === group.id) ? current : [...current, group]));
        },
        () => toast.error(createGroupFailedText),
      );
    },
    [transport],
  );

  const rename = (id: string, name: string) => {
    const previous = groups.find((group) => group.id === id)?.name;
    if (previous === undefined) return;
    change(id, "name", previous, name);
    void runOptimistic(
      () => change(id, "name", name, previous),
      () => transport.conversations.updateGroup(id, { name }),
      renameGroupFailedText,
    );
  };

  const saveMemory = (group: ConversationGroup, memory: string) => {
    const previous = groups.find((entry) => entry.id === group.id)?.memory;
    if (previous === undefined) return;
    change(group.id, "memory", previous, memory);
    void runOptimistic(
      () => change(group.id, "memory", memory, previous),
      () => transport.conversations.updateGroup(group.id, { memory }),
      memoryFailedText,
    );
  };

  const remove = (id: string) => {
    const index = groups.findIndex((group) => group.id === id);
    const group = groups[index];
    if (!group) return;
    setGroups((current) => current.filter((entry) => entry.id !== id));
    const rejoin = leaveGroup(id);
    void runOptimistic(
      () => {
        setGroups((current) => {
          if (current.some((entry) => entry.id === id)) return current;
          const at = Math.min(index, current.length);
          return [...current.slice(0, at), group, ...current.slice(at)];
        });
        rejoin();
      },
      () => transport.conversations.removeGroup(id),
      deleteGroupFailedText,
    );
  };

  return { groups, create, rename, saveMemory, remove };
}
