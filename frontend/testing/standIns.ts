// Stand-ins of pages and surfaces that later work builds show nothing a user can read; tests find
// them by the name in their data attribute.
import { waitFor } from '@testing-library/react';

const selectorOf = (name: string) => `[data-page="${name}"], [data-surface-placeholder="${name}"]`;

/** The stand-in of the page or surface with the name, once it shows inside the container. */
export async function findStandIn(name: string, container: ParentNode = document): Promise<HTMLElement> {
  let found: HTMLElement | null = null;
  await waitFor(() => {
    found = container.querySelector<HTMLElement>(selectorOf(name));
    if (found === null) throw new Error(`No stand-in named ${name}`);
  });
  return found as unknown as HTMLElement;
}

/** Whether the stand-in with the name shows inside the container now. */
export function hasStandIn(name: string, container: ParentNode = document): boolean {
  return container.querySelector(selectorOf(name)) !== null;
}
