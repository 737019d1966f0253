// Workspace shell and projects: the signed-in layout, sidebar, panel surfaces and projects.
// What this subsystem offers the others is exported from here.
export {};
