# command-line: --help
# --help names every option and every script command on one screen, and
# where the README says more.
