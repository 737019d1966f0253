// The page's main landmark. A layout that holds its pages in one marks it, so that a page inside
// adds no second main of its own.
import { createContext, use, type ComponentPropsWithRef } from 'react';

const InsideMainLandmark = createContext(false);

/** A main element whose contents know that they are inside it. */
export function MainLandmark({ children, ...props }: ComponentPropsWithRef<'main'>) {
  return (
    <main {...props}>
      <InsideMainLandmark value>{children}</InsideMainLandmark>
    </main>
  );
}

/** True inside a `MainLandmark`. */
export function useIsInsideMainLandmark(): boolean {
  return use(InsideMainLandmark);
}
