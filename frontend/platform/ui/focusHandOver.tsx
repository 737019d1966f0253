// A view that stands in for another while that one's code loads hands the focus on: when its
// element goes while it holds the focus, the element that takes its place takes the focus, so a
// keyboard member is not dropped onto the page's body by a swap they did not ask for.
import { createContext, use, useState, type ReactNode, type RefCallback } from 'react';

/** A mark noted as something happens, and taken once: true once after it was noted true. */
export interface TakenOnce {
  note: (value: boolean) => void;
  take: () => boolean;
}

export function createTakenOnce(): TakenOnce {
  let noted = false;
  return {
    note: (value) => (noted = value),
    take: () => {
      const taken = noted;
      noted = false;
      return taken;
    },
  };
}

// Whether the stand-in's element held the focus as it went.
const HandOverContext = createContext<TakenOnce | null>(null);

/** Around a stand-in and the view that replaces it: the focus passes from the one to the other. */
export function FocusHandOverScope({ children }: { children: ReactNode }) {
  const [handOver] = useState(createTakenOnce);
  return <HandOverContext value={handOver}>{children}</HandOverContext>;
}

/** For the stand-in's element: notes, as it goes, whether it holds the focus. */
export function useFocusHandedOn(): RefCallback<HTMLElement> {
  const handOver = use(HandOverContext);
  return (element) => {
    if (element === null || handOver === null) return;
    handOver.note(false);
    return () => handOver.note(element.ownerDocument.activeElement === element);
  };
}

/** For the element that takes the stand-in's place: takes the focus the stand-in held as it went. */
export function useFocusHandedOver(): RefCallback<HTMLElement> {
  const handOver = use(HandOverContext);
  return (element) => {
    if (element !== null && handOver?.take() === true) element.focus();
  };
}
