// Stand-in for the workspace's part of the page chrome that later work builds: the switch between
// the routed page and the resource workspace. It draws nothing of its own, so the tree has its
// final shape.
import { Outlet } from 'react-router';

/** Shows the routed page; the resource workspace takes its place once it exists. */
export function ResourceSwitch() {
  return <Outlet />;
}
