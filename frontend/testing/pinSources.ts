// The app's pin sources for the sidebar's tests, and the automation row's menu items, for a test of
// the sidebar's row menus that renders one without the app around it.
import { PIN_SOURCES } from '../app/pinSources';
import type { AnyPinSource } from '../workspace/sidebar/pinSources';

export { PIN_SOURCES };
export { AutomationMenuContent } from '../automations/pinning/automationPinSource';

/** The app's pin source of a kind. */
export function appPinSource(kind: string): AnyPinSource {
  const source = PIN_SOURCES.find((entry): entry is AnyPinSource => 'kind' in entry && entry.kind === kind);
  if (source === undefined) throw new Error(`no pin source of the kind ${kind}`);
  return source;
}
