// Where the focus goes as a menu closes, for a menu whose items may move it themselves (a dialog an
// item opens, a row the focus is handed to). The menu gives it back to its trigger only when nothing
// else took it, as after Escape or a choice that opened nothing: the member keeps their place.
// A menu that always prevents the return leaves the focus on the page's body after Escape.

/** For a menu content's `onCloseAutoFocus`: keeps the focus an item moved, else lets it return to the trigger. */
export function keepFocusTakenElsewhere(event: Event): void {
  const target = event.target instanceof Node ? event.target : null;
  const active = (target?.ownerDocument ?? document).activeElement;
  if (active !== null && active !== active.ownerDocument.body) event.preventDefault();
}
