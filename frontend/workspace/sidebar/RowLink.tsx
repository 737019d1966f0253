// The link of a sidebar row. A list draws many rows at once, and the router's own link gives each
// its navigation hooks (its path resolved against the route's matches, an effect of its own). The
// rows link to absolute paths, so a list provides one navigation for all of its rows and each row
// is a plain anchor that hands its plain clicks to it.
import { createContext, use, useLayoutEffect, useRef, useState, type ComponentPropsWithRef, type MouseEvent, type ReactNode } from 'react';
import { useLocation, useNavigate, type Location, type NavigateFunction } from 'react-router';

/** True for a click that the browser handles itself: another button, a modifier or another target. */
export function isBrowserHandledClick(event: MouseEvent<HTMLAnchorElement>, target: string | undefined): boolean {
  return (
    event.defaultPrevented ||
    event.button !== 0 ||
    event.metaKey ||
    event.ctrlKey ||
    event.shiftKey ||
    event.altKey ||
    (target !== undefined && target !== '_self')
  );
}

interface RowNavigation {
  /** Goes to the path; in place of the current entry when it is where the page is already. */
  go: (to: string) => void;
  /** Where the page is now. */
  here: () => Location;
}

const RowNavigationContext = createContext<RowNavigation | null>(null);

/** One navigation for the row links within; it stays the same object as the page moves on. */
export function RowNavigationProvider({ children }: { children: ReactNode }) {
  const navigate = useNavigate();
  const location = useLocation();
  const latest = useRef<{ navigate: NavigateFunction; location: Location }>({ navigate, location });
  useLayoutEffect(() => {
    latest.current = { navigate, location };
  });
  const [navigation] = useState<RowNavigation>(() => ({
    go: (to) => {
      const { location: here, navigate: goTo } = latest.current;
      void goTo(to, { replace: `${here.pathname}${here.search}${here.hash}` === to });
    },
    here: () => latest.current.location,
  }));
  return <RowNavigationContext value={navigation}>{children}</RowNavigationContext>;
}

export interface RowLinkProps extends Omit<ComponentPropsWithRef<'a'>, 'href'> {
  /** An absolute path within the app. */
  to: string;
  /** Called for a plain click before the link goes, with where the page is: it may prevent the default to stay. */
  onNavigate?: (event: MouseEvent<HTMLAnchorElement>, here: Location) => void;
}

/** An anchor to an absolute path that the app goes to itself on a plain click. */
export function RowLink(props: RowLinkProps) {
  const navigation = use(RowNavigationContext);
  if (navigation === null) {
    return (
      <RowNavigationProvider>
        <RowLink {...props} />
      </RowNavigationProvider>
    );
  }
  const { to, onClick, onNavigate, target, ...rest } = props;
  const handleClick = (event: MouseEvent<HTMLAnchorElement>) => {
    onClick?.(event);
    if (isBrowserHandledClick(event, target)) return;
    onNavigate?.(event, navigation.here());
    if (event.defaultPrevented) return;
    event.preventDefault();
    navigation.go(to);
  };
  return <a href={to} target={target} onClick={handleClick} {...rest} />;
}
