// Reads the layout just before React changes the page and hands it over once the change is in
// place, before the browser paints: the one moment at which the old and the new position of a
// moved element can both be known.
import { Component, type ReactNode } from 'react';

export interface LayoutSnapshotProps<Snapshot> {
  /** A change of this value is the change around which the layout is read. */
  watch: unknown;
  capture: () => Snapshot;
  apply: (snapshot: Snapshot, watched: unknown) => void;
  children: ReactNode;
}

export class LayoutSnapshot<Snapshot> extends Component<LayoutSnapshotProps<Snapshot>> {
  override getSnapshotBeforeUpdate(previous: Readonly<LayoutSnapshotProps<Snapshot>>): { value: Snapshot } | null {
    return Object.is(previous.watch, this.props.watch) ? null : { value: this.props.capture() };
  }

  override componentDidUpdate(_previous: unknown, _state: unknown, snapshot: { value: Snapshot } | null): void {
    if (snapshot) this.props.apply(snapshot.value, this.props.watch);
  }

  override render(): ReactNode {
    return this.props.children;
  }
}
