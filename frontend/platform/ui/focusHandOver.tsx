// A view that stands in for another while that one's code loads hands the focus on: when its
// element goes while it holds the focus, the element that takes its place takes the focus, so a
// keyboard member is not dropped onto the page's body by a swap they did not ask for.
import { createContext, use, useState, type ReactNode, type RefCallback } from 'react';

interface HandOver {
  /** Notes whether the stand-in's element holds the focus as it goes. */
  note: (held: boolean) => void;
  /** True once after the stand-in's element went with the focus. */
  take: () => boolean;
}

function createHandOver(): HandOver {
  let held = false;
  return {
    note: (next) => (held = next),
    take: () => {
      const taken = held;
      held = false;
      return taken;
    },
  };
}

const HandOverContext = createContext<HandOver | null>(null);

/** Around a stand-in and the view that replaces it: the focus passes from the one to the other. */
export function FocusHandOverScope({ children }: { children: ReactNode }) {
  const [handOver] = useState(createHandOver);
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
