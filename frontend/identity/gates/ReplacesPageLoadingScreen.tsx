// A page outside the session gate that may be the first screen of the page: once it shows, the
// HTML's loading screen has gone, and a session gate shown later counts its minimum from its own display.
import { useEffect, type ReactNode } from 'react';
import { endPageLoadingScreen } from './bootLoading';

export function ReplacesPageLoadingScreen({ children }: { children: ReactNode }) {
  useEffect(endPageLoadingScreen, []);
  return children;
}
