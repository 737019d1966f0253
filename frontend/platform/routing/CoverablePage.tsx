// A page may render covered by a full-page screen (the loading screen), so that it is ready when the
// screen goes. Covered, it is laid out at the window's size but not drawn, takes no input and no
// focus, and its effects run: its reads and its on-demand modules start behind the screen. Code
// that moves the focus when a page opens waits until the page is shown.
import { createContext, useContext, type CSSProperties, type ReactNode } from 'react';

const PageCoveredContext = createContext(false);

/** False while the page renders covered by a full-page screen; true everywhere else. */
export function usePageShown(): boolean {
  return !useContext(PageCoveredContext);
}

const COVERED: CSSProperties = { position: 'fixed', inset: 0, overflow: 'hidden', visibility: 'hidden' };
// Shown, the holder takes no box of its own: the page lays out as if it were not there.
const SHOWN: CSSProperties = { display: 'contents' };

export interface CoverablePageProps {
  covered: boolean;
  children: ReactNode;
}

/** Holds a page covered or shown; the page keeps its place in the tree, so uncovering it mounts nothing. */
export function CoverablePage({ covered, children }: CoverablePageProps) {
  return (
    <div data-slot="coverable-page" style={covered ? COVERED : SHOWN} inert={covered} aria-hidden={covered || undefined}>
      <PageCoveredContext.Provider value={covered}>{children}</PageCoveredContext.Provider>
    </div>
  );
}
