/** The context ring's place while it shows nothing: the ring's size, so the toolbar does not move. */
export function ContextBudgetSpace() {
  return <span aria-hidden="true" data-slot="context-budget-space" className="inline-block size-7 shrink-0" />;
}
