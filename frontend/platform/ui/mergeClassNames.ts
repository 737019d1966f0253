// Joins class names and lets the later of two conflicting utility classes win, so a caller's
// classes, merged last, replace a component's own where both set the same style.
import { clsx, type ClassValue } from 'clsx';
import { extendTailwindMerge } from 'tailwind-merge';

const mergeUtilities = extendTailwindMerge({
  extend: {
    theme: {
      // The project's own font sizes; without these "text-11" would pass for a text colour and
      // knock out the caller's colour (or be knocked out by it).
      text: ['11', '13', '32', 'brand-badge', 'project-icon'],
      container: ['page', 'drawer', 'narrow', 'panel', 'field'],
      radius: ['pill', 'surface', 'card', 'input', 'textarea'],
      shadow: ['elev-1', 'elev-2', 'elev-3', 'glow', 'input-focus'],
      animate: ['skeleton-pulse', 'status-ping', 'chrome-icon-pop'],
      ease: ['emphasized'],
    },
    classGroups: {
      h: ['h-input'],
    },
  },
});

export type ClassNameValue = ClassValue;

// Pure for the bundler: a module whose only top-level work is joining class names is left out of a
// load that uses none of its exports.
/* @__NO_SIDE_EFFECTS__ */
export function mergeClassNames(...inputs: ClassValue[]): string {
  return mergeUtilities(clsx(inputs));
}
