// What only the view keeps: the draft, the session search, the review pane and its selection, sticking to the end.
import { useState } from "react";
import { useRefState } from "./useRefState";

export function useCodeViewState() {
  const [draft, setDraft] = useState("");
  const [search, setSearch] = useState("");
  const [reviewOpen, setReviewOpen] = useState(false);
  const [selectedChange, setSelectedChange] = useState<string | null>(null);
  // The view follows new output while the user is near its end.
  const [stuck, stuckRef, setStuck] = useRefState(true);
  return {
    draft,
    setDraft,
    search,
    setSearch,
    reviewOpen,
    setReviewOpen,
    selectedChange,
    setSelectedChange,
    stuck,
    stuckRef,
    setStuck,
  };
}

export type CodeViewState = ReturnType<typeof useCodeViewState>;
