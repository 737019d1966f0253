// A page may render covered by a full-page screen (the loading screen), so that it is ready when the
// screen goes. Covered, it is laid out where and as it will show, but not drawn, takes no input and
// no focus, and its effects run: its reads, its on-demand modules and its own idle steps start behind
// the screen, while the preloads it asks for at idle wait until it shows. The screen lies over it (it
// is fixed over the window). Showing the page changes only its holder's style, so the page needs
// neither a new layout nor a new render: the code that waits for the page to show (to move the
// focus, say) is called, and only components that read `usePageShown()` render again.
import {
  createContext,
  useContext,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  useSyncExternalStore,
  type CSSProperties,
  type ReactNode,
} from 'react';
import { holdIdleWork } from './onDemandModule';

interface PageVisibility {
  shown: () => boolean;
  subscribe: (listener: () => void) => () => void;
}

const ALWAYS_SHOWN: PageVisibility = { shown: () => true, subscribe: () => () => undefined };
const PageVisibilityContext = createContext<PageVisibility>(ALWAYS_SHOWN);

function createPageVisibility(shown: boolean): PageVisibility & { set: (shown: boolean) => void } {
  let current = shown;
  const listeners = new Set<() => void>();
  return {
    shown: () => current,
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    set: (next) => {
      if (next === current) return;
      current = next;
      for (const listener of [...listeners]) listener();
    },
  };
}

/** False while the page renders covered by a full-page screen; true everywhere else. The component renders again when it changes. */
export function usePageShown(): boolean {
  const visibility = useContext(PageVisibilityContext);
  return useSyncExternalStore(visibility.subscribe, visibility.shown);
}

/**
 * Calls `onShown` after the first render if the page is shown, and else each time the page comes
 * to be shown, without rendering the component again. The latest `onShown` is the one called.
 */
export function useWhenPageShown(onShown: () => void): void {
  const visibility = useContext(PageVisibilityContext);
  const latest = useRef(onShown);
  useLayoutEffect(() => {
    latest.current = onShown;
  });
  useEffect(() => {
    if (visibility.shown()) latest.current();
    let shown = visibility.shown();
    return visibility.subscribe(() => {
      const now = visibility.shown();
      if (now && !shown) latest.current();
      shown = now;
    });
  }, [visibility]);
}

/** Whether the page is shown now, read when needed (reading it does not render the component again). */
export function usePageShownNow(): () => boolean {
  return useContext(PageVisibilityContext).shown;
}

// In both states the holder takes no box of its own, so the page lays out as if it were not there
// and showing it moves nothing. Hidden is inherited: nothing of the page is drawn.
const COVERED: CSSProperties = { display: 'contents', visibility: 'hidden' };
const SHOWN: CSSProperties = { display: 'contents' };

// A covered page is still in the flow, so one taller than the window would make the document scroll
// behind the screen (a scroll bar beside it, the wheel moving the hidden page). While any holder is
// covered the document does not scroll; the last one to show or go gives back the root's own value,
// unless someone else set another meanwhile.
let coveredHolders = 0;
let overflowBefore = '';

function holdDocumentStill(): () => void {
  const root = document.documentElement;
  if (coveredHolders === 0) {
    overflowBefore = root.style.overflow;
    root.style.overflow = 'hidden';
  }
  coveredHolders += 1;
  return () => {
    coveredHolders -= 1;
    if (coveredHolders === 0 && root.style.overflow === 'hidden') root.style.overflow = overflowBefore;
  };
}

export interface CoverablePageProps {
  covered: boolean;
  children: ReactNode;
}

/** Holds a page covered or shown; the page keeps its place in the tree, so uncovering it mounts nothing. */
export function CoverablePage({ covered, children }: CoverablePageProps) {
  const [visibility] = useState(() => createPageVisibility(!covered));
  // Once the holder's new style is in the document, so that the page can take the focus.
  useLayoutEffect(() => visibility.set(!covered), [visibility, covered]);
  useLayoutEffect(() => (covered ? holdDocumentStill() : undefined), [covered]);
  // Preloads asked for at idle wait until the page shows, so that they do not queue ahead of the reveal.
  useLayoutEffect(() => (covered ? holdIdleWork() : undefined), [covered]);
  return (
    <div data-slot="coverable-page" style={covered ? COVERED : SHOWN} inert={covered} aria-hidden={covered || undefined}>
      <PageVisibilityContext.Provider value={visibility}>{children}</PageVisibilityContext.Provider>
    </div>
  );
}
